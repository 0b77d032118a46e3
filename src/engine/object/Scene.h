// Owns every GameObject of a World. Creation is immediate; destruction is deferred to the end of
// the frame so that traversals (Update passes, trigger callbacks) never see an object vanish under
// them. Each frame pass walks its own list, in creation order, of the enabled components that take
// part in it (a component joins when it gets OnEnable and leaves at OnDisable); components created
// during a pass wait for the next one, and ones enabled or disabled mid-pass are seen as they are
// when the walk reaches them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"

namespace lurk {

class World;

class Scene {
 public:
  explicit Scene(World& world);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  World& world() const { return *world_; }
  ObjectRegistry& registry() const;

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

  // Marks the object (and its children) for destruction at the end of this frame: it turns inactive
  // at once (OnDisable), OnDestroy runs at the end of the frame and every Ref to it then reads as null.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Runs the pending destructions now (the frame's last step; tests may call it directly).
  void FlushDestroyed();

  // Active objects only, like a player would see them.
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      o->GetComponents<T>(out);
    }
  }

  void RootObjects(std::vector<GameObject*>& out) const;
  std::size_t objectCount() const { return objects_.size(); }

  // Frame passes, called by the World.
  void RunStartPass();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // While > 0 a traversal is running; structural changes that would invalidate it are deferred.
  int traversalDepth() const { return traversalDepth_; }
  // Changes whenever an object gets a new parent or a component joins or leaves one, so what is
  // worked out from the hierarchy (which canvas an element draws with) knows when to look again.
  std::uint64_t structureRevision() const { return structureRevision_; }

 private:
  friend class GameObject;
  friend class Component;
  void RegisterComponent(Component* c);
  void DestroyNow(GameObject* object);
  template <typename Fn>
  void ForEachLiveComponent(Fn&& fn);
  // Pass lists, in creation order: Start, FixedUpdate, Update, LateUpdate.
  static constexpr int kPassCount = 4;
  void Enlist(Component& c);
  void Delist(Component& c);
  void DelistFrom(int pass, Component& c);
  static bool BeforeSequence(const Component* c, std::uint64_t sequence);
  template <typename Fn>
  void ForEachInPass(int pass, Fn&& fn);

  World* world_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every component, in creation order; null once destroyed
  std::array<std::vector<Component*>, kPassCount> passLists_;
  std::array<std::uint32_t, kPassCount> passVersions_{};  // bumped whenever a list changes
  std::uint64_t nextSequence_ = 0;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  int traversalDepth_ = 0;
  std::uint64_t structureRevision_ = 0;
  bool componentsDirty_ = false;
  // Snapshots of child lists taken while activation spreads down a hierarchy, one stretch per
  // level of the walk; kept between walks so showing and hiding panels allocates nothing.
  std::vector<Transform*> childWalk_;
};

}  // namespace lurk
