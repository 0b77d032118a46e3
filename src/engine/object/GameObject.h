// A scene object: name, tag, layer, active flag, one Transform and a list of components.
// Created and owned by a Scene; destroyed through Scene::Destroy at the end of the frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace lurk {

class Component;
class Scene;
class World;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Scene& scene() const { return *scene_; }
  World& world() const;
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    raw->passes_ = Component::PassesOf<T>();
    AttachComponent(std::move(owned));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    return static_cast<T*>(Lookup<T>().first);
  }
  // How many live components of a type the object has: 0, 1, or 2 for "two or more".
  template <typename T>
  int CountComponents() const {
    return Lookup<T>().count;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) out.push_back(t);
    }
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children()) {
      child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever what GetComponent can find here changes (a component added, destroyed or
  // removed), so a cache of lookups knows when to look again.
  std::uint32_t componentsRevision() const { return componentsRevision_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Component;
  void AttachComponent(std::unique_ptr<Component> component);
  void OnParentChanged();
  void OnChildrenReordered();
  void RefreshActive();           // recompute activeInHierarchy for this subtree, firing transitions
  void Activate(Component& c);    // Awake/OnEnable as due
  void Deactivate(Component& c);  // OnDisable as due, stops its routines

  // Type lookups are answered from a small cache, emptied whenever a component joins or starts
  // being destroyed (a type test walks the class hierarchy and is dear on hot paths). The cache
  // lives in the object, so a first lookup during play allocates nothing; past its size the
  // oldest answer makes room.
  struct TypeLookup {
    const void* type = nullptr;
    void* first = nullptr;  // the T*, not the Component*
    int count = 0;
  };
  static constexpr int kCachedLookups = 6;
  template <typename T>
  static constexpr char kTypeKey = 0;
  template <typename T>
  TypeLookup Lookup() const {
    const void* key = &kTypeKey<T>;
    for (int i = 0; i < lookupCount_; ++i) {
      if (lookups_[static_cast<std::size_t>(i)].type == key) return lookups_[static_cast<std::size_t>(i)];
    }
    TypeLookup l{key, nullptr, 0};
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) {
        if (l.count == 0) l.first = t;
        if (++l.count == 2) break;
      }
    }
    if (lookupCount_ < kCachedLookups) {
      lookups_[static_cast<std::size_t>(lookupCount_++)] = l;
    } else {
      lookups_[static_cast<std::size_t>(nextEvicted_)] = l;
      nextEvicted_ = (nextEvicted_ + 1) % kCachedLookups;
    }
    return l;
  }
  void ForgetLookups() {
    lookupCount_ = 0;
    nextEvicted_ = 0;
  }

  Scene* scene_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::array<TypeLookup, kCachedLookups> lookups_{};
  mutable int lookupCount_ = 0;
  mutable int nextEvicted_ = 0;
  std::uint32_t componentsRevision_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace lurk
