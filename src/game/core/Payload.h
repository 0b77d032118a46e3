// The value carried by a game-state change or a bus event: empty, or one typed value (a bool, an
// EventID, a message record, a scene-object Ref, a pointer to a character state, ...). Small values
// live inside the payload itself, so posting them never allocates; larger ones are shared, so copying
// a payload never allocates either. A listener asks for the type it expects with Get<T>() and gets
// null when the payload holds anything else — that is "no payload" for it, never a bad cast.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace lurk {

class Payload {
 public:
  // Room for the largest message record (an enum and two Refs) with space to spare.
  static constexpr std::size_t kInlineSize = 48;

  Payload() noexcept = default;
  Payload(std::nullptr_t) noexcept {}  // NOLINT: posting nullptr reads as "no payload"

  template <typename T>
  requires(!std::is_same_v<std::decay_t<T>, Payload> && !std::is_same_v<std::decay_t<T>, std::nullptr_t>)
      Payload(T&& value) {  // NOLINT: a value converts to its payload implicitly
    Emplace<std::decay_t<T>>(std::forward<T>(value));
  }

  template <typename T, typename... Args>
  static Payload Of(Args&&... args) {
    Payload p;
    p.Emplace<T>(std::forward<Args>(args)...);
    return p;
  }

  Payload(const Payload& other) {
    if (other.ops_ != nullptr) {
      other.ops_->copy(buffer_, other.buffer_);
      ops_ = other.ops_;
    }
  }
  Payload(Payload&& other) noexcept {
    if (other.ops_ != nullptr) {
      other.ops_->move(buffer_, other.buffer_);
      ops_ = other.ops_;
      other.Reset();
    }
  }
  Payload& operator=(const Payload& other) {
    if (this != &other) {
      Payload copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  Payload& operator=(Payload&& other) noexcept {
    if (this != &other) {
      Reset();
      if (other.ops_ != nullptr) {
        other.ops_->move(buffer_, other.buffer_);
        ops_ = other.ops_;
        other.Reset();
      }
    }
    return *this;
  }
  ~Payload() { Reset(); }

  void Reset() noexcept {
    if (ops_ != nullptr) {
      ops_->destroy(buffer_);
      ops_ = nullptr;
    }
  }

  bool HasValue() const { return ops_ != nullptr; }
  bool IsEmpty() const { return ops_ == nullptr; }

  template <typename T>
  bool Is() const {
    return ops_ != nullptr && ops_ == &kOps<std::decay_t<T>>;
  }

  // The held value when it is exactly a T, otherwise null.
  template <typename T>
  const T* Get() const {
    using U = std::decay_t<T>;
    if (!Is<U>()) return nullptr;
    return static_cast<const U*>(ops_->get(buffer_));
  }

  // For payloads that carry a pointer (a character state, a catalogue item): the pointer, or null.
  template <typename T>
  T* GetPointer() const {
    if (const auto* p = Get<T*>()) return *p;
    if (const auto* p = Get<const T*>()) return const_cast<T*>(*p);
    return nullptr;
  }

  // The held T, or `fallback` when the payload is empty or of another type.
  template <typename T>
  T ValueOr(T fallback) const {
    const T* p = Get<T>();
    return p != nullptr ? *p : fallback;
  }

  // True when the value is stored inline (no heap block behind it).
  bool IsInline() const { return ops_ != nullptr && ops_->isInline; }

 private:
  struct Ops {
    void (*copy)(void* dst, const void* src);
    void (*move)(void* dst, void* src);
    void (*destroy)(void* self);
    const void* (*get)(const void* self);
    bool isInline;
  };

  template <typename T>
  static constexpr bool kFitsInline =
      sizeof(T) <= kInlineSize &&
      alignof(T) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<T>;

  template <typename T>
  struct InlineOps {
    static void Copy(void* dst, const void* src) { ::new (dst) T(*static_cast<const T*>(src)); }
    static void Move(void* dst, void* src) noexcept { ::new (dst) T(std::move(*static_cast<T*>(src))); }
    static void Destroy(void* self) noexcept { static_cast<T*>(self)->~T(); }
    static const void* GetValue(const void* self) { return self; }
  };

  // Large values sit in one shared, immutable heap block; the payload holds the shared pointer.
  template <typename T>
  struct HeapOps {
    using Holder = std::shared_ptr<const T>;
    static void Copy(void* dst, const void* src) { ::new (dst) Holder(*static_cast<const Holder*>(src)); }
    static void Move(void* dst, void* src) noexcept {
      ::new (dst) Holder(std::move(*static_cast<Holder*>(src)));
    }
    static void Destroy(void* self) noexcept { static_cast<Holder*>(self)->~Holder(); }
    static const void* GetValue(const void* self) { return static_cast<const Holder*>(self)->get(); }
  };

  template <typename T>
  static constexpr Ops MakeOps() {
    if constexpr (kFitsInline<T>) {  // NOLINT(bugprone-branch-clone): the branches name other tables
      return Ops{&InlineOps<T>::Copy, &InlineOps<T>::Move, &InlineOps<T>::Destroy, &InlineOps<T>::GetValue,
                 true};
    } else {
      return Ops{&HeapOps<T>::Copy, &HeapOps<T>::Move, &HeapOps<T>::Destroy, &HeapOps<T>::GetValue, false};
    }
  }

  // One table per type; its address is the type's identity.
  template <typename T>
  static constexpr Ops kOps = MakeOps<T>();

  template <typename T, typename... Args>
  void Emplace(Args&&... args) {
    static_assert(!std::is_reference_v<T> && !std::is_array_v<T>, "a payload holds plain values");
    if constexpr (kFitsInline<T>) {
      ::new (static_cast<void*>(buffer_)) T(std::forward<Args>(args)...);
    } else {
      static_assert(sizeof(std::shared_ptr<const T>) <= kInlineSize);
      ::new (static_cast<void*>(buffer_))
          std::shared_ptr<const T>(std::make_shared<const T>(std::forward<Args>(args)...));
    }
    ops_ = &kOps<T>;
  }

  const Ops* ops_ = nullptr;
  alignas(std::max_align_t) unsigned char buffer_[kInlineSize];
};

}  // namespace lurk
