// Weak, generation-checked references to scene objects and components. A Ref reads as "no object"
// once its target is destroyed, so code asks "does it still exist" instead of holding raw pointers
// across frames. There is one registry per process (main thread only): a reference kept by a
// process-wide list, such as a bus listener, may outlive the world of its target and must still
// read as "no object" then, never touch a registry that is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace lurk {

class Object;

class ObjectRegistry {
 public:
  // The registry every world registers its objects in.
  static ObjectRegistry& Shared();

  struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
  };

  Id Register(Object* object);
  void Unregister(Id id);
  Object* Resolve(Id id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  std::size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Base of everything a Ref can point at: scene objects and components.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectRegistry* registry() const { return registry_; }
  ObjectRegistry::Id objectId() const { return id_; }
  // True from Destroy() until the object is really gone at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 protected:
  friend class Scene;
  friend class GameObject;
  void RegisterIn(ObjectRegistry& registry);
  void UnregisterSelf();
  bool destroying_ = false;

 private:
  ObjectRegistry* registry_ = nullptr;
  ObjectRegistry::Id id_{};
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null Ref reads naturally
  Ref(const T* object) {  // NOLINT: implicit like a pointer
    if (object != nullptr && object->registry() != nullptr) {
      registry_ = object->registry();
      id_ = object->objectId();
    }
  }
  template <typename U>
  Ref(const Ref<U>& other) : registry_(other.registry_), id_(other.id_) {  // NOLINT
    static_assert(std::is_base_of_v<T, U>, "Ref converts only from a derived type");
  }

  T* Get() const { return registry_ != nullptr ? static_cast<T*>(registry_->Resolve(id_)) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return Get() == nullptr; }
  void Reset() { *this = Ref(); }

  // Two refs are equal when they name the same object (or both name nothing).
  // Two references are equal when they name the same live object, or both name none.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  template <typename U>
  friend class Ref;
  ObjectRegistry* registry_ = nullptr;
  ObjectRegistry::Id id_{};
};

}  // namespace lurk
