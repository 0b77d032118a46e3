// Game state that belongs to the world being played. A service keeps its fields in a small state
// struct; WorldState<S>() hands out the current world's copy, made fresh with each world, so a test
// that builds a world starts clean. The class-level names the rest of the game uses stay as they
// are: each is a WorldField, an empty constant that reads and writes the field of the current
// world's state (`GameStateManager::isBusy = true` writes this world's flag). A callback on another
// thread (an ad network's) reaches the world current where the worlds run.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/app/World.h"

namespace lurk {

// The current world's state of type S. Without a world (a lone unit test of one class) one
// detached copy stands in.
template <typename S>
S& WorldState() {
  if (World* world = World::CurrentOnAnyThread()) return world->Local<S>();
  static S detached;
  return detached;
}

namespace detail {
// The listener type of a callback list, so Add({target, &Class::Method}) reads as it does on the
// list itself; a placeholder for other types.
template <typename T>
struct CallbackOf {
  struct None {};
  using type = None;
};
template <typename T>
requires requires { typename T::Callback; }
struct CallbackOf<T> {
  using type = typename T::Callback;
};
}  // namespace detail

template <typename S, auto Member>
class WorldField {
 public:
  using Type = std::remove_reference_t<decltype(std::declval<S&>().*Member)>;

  Type& value() const { return WorldState<S>().*Member; }
  operator Type&() const { return value(); }  // NOLINT: reads as the field itself

  template <typename U>
  const WorldField& operator=(U&& v) const {
    value() = std::forward<U>(v);
    return *this;
  }
  // A braced list (`field = {{"key", 1.0f}}`) builds the field's own type.
  const WorldField& operator=(Type v) const requires std::is_move_assignable_v<Type> {
    value() = std::move(v);
    return *this;
  }
  template <typename U>
  Type& operator+=(U&& v) const {
    return value() += std::forward<U>(v);
  }
  template <typename U>
  Type& operator-=(U&& v) const {
    return value() -= std::forward<U>(v);
  }
  Type& operator++() const { return ++value(); }
  Type operator++(int) const { return value()++; }
  Type& operator--() const { return --value(); }
  Type operator--(int) const { return value()--; }

  explicit operator bool() const requires(std::is_class_v<Type>&& std::is_constructible_v<bool, Type&>) {
    return static_cast<bool>(value());
  }

  decltype(auto) operator*() const requires requires(Type& t) { *t; }
  { return *value(); }

  // Compares the field's value, also against nullptr for smart pointers.
  friend bool operator==(const WorldField& field, const Type& other) requires requires(const Type& t) {
    t == t;
  }
  { return field.value() == other; }
  friend bool operator==(const WorldField& field,
                         std::nullptr_t) requires(std::is_class_v<Type>&& requires(const Type& t) {
    t == nullptr;
  }) {
    return field.value() == nullptr;
  }

  // Pointers and smart pointers reach their object; other class types reach their members.
  decltype(auto) operator->() const {
    if constexpr (std::is_pointer_v<Type> || requires(Type & t) { t.operator->(); }) {
      return value();
    } else {
      return &value();
    }
  }

  // The members the game calls on class-level fields, passed through.
  template <typename I>
  decltype(auto) operator[](I&& index) const requires requires(Type& t) {
    t[index];
  }
  { return value()[std::forward<I>(index)]; }
  auto begin() const requires requires(Type& t) { t.begin(); }
  { return value().begin(); }
  auto end() const requires requires(Type& t) { t.end(); }
  { return value().end(); }
  auto size() const requires requires(Type& t) { t.size(); }
  { return value().size(); }
  bool empty() const requires requires(Type& t) { t.empty(); }
  { return value().empty(); }
  void clear() const requires requires(Type& t) { t.clear(); }
  { value().clear(); }
  template <typename K>
  auto count(const K& key) const requires requires(Type& t) {
    t.count(key);
  }
  { return value().count(key); }
  decltype(auto) front() const requires requires(Type& t) { t.front(); }
  { return value().front(); }
  auto get() const requires requires(Type& t) { t.get(); }
  { return value().get(); }
  void reset() const requires requires(Type& t) { t.reset(); }
  { value().reset(); }
  void Reset() const requires requires(Type& t) { t.Reset(); }
  { value().Reset(); }
  bool IsEmpty() const requires requires(Type& t) { t.IsEmpty(); }
  { return value().IsEmpty(); }
  bool HasValue() const requires requires(Type& t) { t.HasValue(); }
  { return value().HasValue(); }
  template <typename T>
  auto Get() const requires requires(Type& t) {
    t.template Get<T>();
  }
  { return value().template Get<T>(); }
  using Callback = typename detail::CallbackOf<Type>::type;
  void Add(const Callback& callback) const requires requires(Type& t) { t.Add(callback); }
  { value().Add(callback); }
  void Remove(const Callback& callback) const requires requires(Type& t) { t.Remove(callback); }
  { value().Remove(callback); }
  void RemoveAllOf(const void* target) const requires requires(Type& t) { t.RemoveAllOf(target); }
  { value().RemoveAllOf(target); }
  void Clear() const requires requires(Type& t) { t.Clear(); }
  { value().Clear(); }
  bool Empty() const requires requires(Type& t) { t.Empty(); }
  { return value().Empty(); }
  std::size_t Count() const requires requires(Type& t) { t.Count(); }
  { return value().Count(); }
  // A field holding a function is called as one.
  template <typename... A>
  decltype(auto) operator()(A&&... args) const requires std::is_invocable_v<Type&, A&&...> {
    return value()(std::forward<A>(args)...);
  }
  template <typename... A>
  void Invoke(A&&... args) const requires requires(Type& t) {
    t.Invoke(std::forward<A>(args)...);
  }
  { value().Invoke(std::forward<A>(args)...); }
};

}  // namespace lurk
