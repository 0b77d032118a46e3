// A callback with an identity: an object and one of its member functions, a free function, or a
// small functor bound to an owner. Two delegates made from the same object and the same member
// function compare equal, so a listener can be removed by naming the object and method again.
// A delegate bound to a scene object or component stops calling once that target is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/object/Ref.h"

namespace lurk {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  // Member function of an object: identity is (object, method).
  template <typename T, typename C>
  requires std::is_base_of_v<C, T> Delegate(T* object, R (C::*method)(Args...)) {
    BindMember<C>(static_cast<C*>(object), method);
    Guard(object);
  }
  template <typename T, typename C>
  requires std::is_base_of_v<C, T> Delegate(const T* object, R (C::*method)(Args...) const) {
    BindMember<const C>(static_cast<const C*>(object), method);
    Guard(object);
  }

  // Free function: identity is the function.
  Delegate(R (*function)(Args...)) {  // NOLINT: a function converts to its delegate
    if (function == nullptr) return;
    using Fn = R (*)(Args...);
    std::memcpy(store_, &function, sizeof(Fn));
    invoke_ = [](const Delegate& d, Args... args) -> R {
      Fn f;
      std::memcpy(&f, d.store_, sizeof(Fn));
      return f(std::forward<Args>(args)...);
    };
    compareStore_ = true;
  }

  // A functor bound to an owner (usually `this`): identity is (owner, functor type), so the same
  // lambda expression registered by the same owner is one listener. A copy of the delegate always
  // removes its original.
  template <typename F>
  requires(!std::is_same_v<std::decay_t<F>, Delegate> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      Delegate(const void* owner, F&& functor) {
    BindFunctor(owner, std::forward<F>(functor));
  }
  template <typename F>
  requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      Delegate(F&& functor) {  // NOLINT: a lambda converts to its delegate
    BindFunctor(nullptr, std::forward<F>(functor));
  }

  // A functor bound to a scene object or component: stops being called when the owner is destroyed.
  template <typename T, typename F>
  requires(std::is_base_of_v<Object, T>&& std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) static Delegate
      Owned(T* owner, F&& functor) {
    Delegate d;
    d.BindFunctor(static_cast<const void*>(owner), std::forward<F>(functor));
    d.Guard(owner);
    return d;
  }

  explicit operator bool() const { return invoke_ != nullptr; }

  R operator()(Args... args) const { return invoke_(*this, std::forward<Args>(args)...); }

  // False once the scene object or component this delegate is bound to has been destroyed.
  // The target's World may be gone too (the bus outlives every World), so the registry is looked up
  // by its serial rather than trusted by address.
  bool IsAlive() const {
    if (invoke_ == nullptr) return false;
    if (!guarded_) return true;
    const ObjectRegistry* registry = ObjectRegistry::FindLive(guardRegistry_);
    return registry != nullptr && registry->Resolve(guardId_) != nullptr;
  }

  const void* Target() const { return target_; }

  // Same target and same method (or same functor type for functors).
  friend bool operator==(const Delegate& a, const Delegate& b) {
    if (a.target_ != b.target_ || a.invoke_ != b.invoke_) return false;
    if (!a.compareStore_) return true;
    return std::memcmp(a.store_, b.store_, kStoreSize) == 0;
  }

 private:
  struct Probe {
    void Method() {}
  };
  static constexpr std::size_t kStoreSize = sizeof(void(Probe::*)()) > 3 * sizeof(void*)
                                                ? sizeof(void (Probe::*)())
                                                : 3 * sizeof(void*);

  using Invoker = R (*)(const Delegate&, Args...);

  template <typename C, typename M>
  void BindMember(C* object, M method) {
    static_assert(sizeof(M) <= kStoreSize, "member function pointer too large");
    if (object == nullptr || method == nullptr) return;
    target_ = const_cast<std::remove_const_t<C>*>(object);
    std::memcpy(store_, &method, sizeof(M));
    invoke_ = [](const Delegate& d, Args... args) -> R {
      M m;
      std::memcpy(&m, d.store_, sizeof(M));
      C* self = static_cast<C*>(d.target_);
      return (self->*m)(std::forward<Args>(args)...);
    };
    compareStore_ = true;
  }

  template <typename F>
  void BindFunctor(const void* owner, F&& functor) {
    using Fn = std::decay_t<F>;
    target_ = const_cast<void*>(owner);
    if constexpr (sizeof(Fn) <= kStoreSize && alignof(Fn) <= alignof(void*) &&
                  std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>) {
      ::new (static_cast<void*>(store_)) Fn(std::forward<F>(functor));
      invoke_ = [](const Delegate& d, Args... args) -> R {
        auto& f = *std::launder(reinterpret_cast<Fn*>(const_cast<unsigned char*>(d.store_)));
        return f(std::forward<Args>(args)...);
      };
    } else {
      heap_ = std::make_shared<Fn>(std::forward<F>(functor));
      invoke_ = [](const Delegate& d, Args... args) -> R {
        return (*static_cast<Fn*>(d.heap_.get()))(std::forward<Args>(args)...);
      };
    }
    compareStore_ = false;
  }

  template <typename T>
  void Guard(const T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      const Object* o = object;
      if (o != nullptr && o->registry() != nullptr) {
        guardRegistry_ = o->registry()->serial();
        guardId_ = o->objectId();
        guarded_ = true;
      }
    }
  }

  void* target_ = nullptr;
  Invoker invoke_ = nullptr;
  alignas(void*) unsigned char store_[kStoreSize] = {};
  std::shared_ptr<void> heap_;
  std::uint64_t guardRegistry_ = 0;
  ObjectRegistry::Id guardId_{};
  bool guarded_ = false;
  bool compareStore_ = false;
};

}  // namespace lurk
