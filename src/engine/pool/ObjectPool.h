// A pool of copies of one template: the factory makes a copy (inactive), the pool makes N up front
// and then hands them out. Spawn puts a copy under a parent at a position and activates it;
// Despawn deactivates it (it is kept, not destroyed) and DespawnAll does so for every copy out.
// Copies destroyed by somebody else (with the parent they were spawned under) are forgotten.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace lurk {

class Scene;

class ObjectPool {
 public:
  // Builds one copy of the template under `holder` (the copy is deactivated by the pool).
  using Factory = std::function<GameObject*(Scene& scene, Transform* holder)>;

  ObjectPool(Scene& scene, std::string name, Factory factory);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Makes copies until `count` are ready (not counting the ones out).
  void Prewarm(int count);

  // A ready copy (made now when none is), under `parent` at world `position`, activated.
  GameObject* Spawn(Transform* parent, const glm::vec3& position);
  // Deactivates the copy and keeps it for the next Spawn; false when it is not one of ours.
  bool Despawn(GameObject* object);
  void DespawnAll();

  int readyCount();
  int spawnedCount();
  const std::string& name() const { return name_; }

 private:
  GameObject* Make();
  void Forget();  // drops copies that no longer exist

  Scene* scene_;
  std::string name_;
  Factory factory_;
  Ref<GameObject> holder_;  // where ready copies wait, inactive
  std::vector<Ref<GameObject>> ready_;
  std::vector<Ref<GameObject>> spawned_;
};

}  // namespace lurk
