/*
 * Hands out game objects made by a factory and takes them back for reuse, moving each between a
 * ready list and a spawned list. Idle objects are inactive and sit under an inactive holder;
 * spawning reparents, positions and activates one. Objects may be destroyed elsewhere, so Forget
 * sweeps dead references before spawning, prewarming or counting.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/Scene.h"

namespace lurk {

ObjectPool::ObjectPool(Scene& scene, std::string name, Factory factory)
    : scene_(&scene), name_(std::move(name)), factory_(std::move(factory)) {
  GameObject* holder = scene.CreateGameObject("Pool(" + name_ + ")");
  holder->SetActive(false);
  holder_ = holder;
}

ObjectPool::~ObjectPool() = default;

void ObjectPool::Forget() {
  std::erase_if(ready_, [](const Ref<GameObject>& r) { return r.IsNull() || r->IsDestroying(); });
  std::erase_if(spawned_, [](const Ref<GameObject>& r) { return r.IsNull() || r->IsDestroying(); });
}

GameObject* ObjectPool::Make() {
  if (!factory_) return nullptr;
  GameObject* holder = holder_.Get();
  // The holder can be gone by now, so a new one is made on demand.
  if (holder == nullptr) {
    holder = scene_->CreateGameObject("Pool(" + name_ + ")");
    holder->SetActive(false);
    holder_ = holder;
  }
  GameObject* copy = factory_(*scene_, &holder->transform());
  if (copy == nullptr) {
    Log::Errorf("[Pool] {}: the template made no object", name_);
    return nullptr;
  }
  copy->SetActive(false);
  if (copy->transform().parent() != &holder->transform())
    copy->transform().SetParent(&holder->transform(), false);
  return copy;
}

void ObjectPool::Prewarm(int count) {
  Forget();
  // The count is a target for ready objects: with 3 ready, 5 makes 2 more. A failed Make ends the
  // loop, which would otherwise never finish.
  while (static_cast<int>(ready_.size()) < count) {
    GameObject* copy = Make();
    if (copy == nullptr) return;
    ready_.emplace_back(copy);
  }
}

GameObject* ObjectPool::Spawn(Transform* parent, const glm::vec3& position) {
  Forget();
  GameObject* copy = nullptr;
  if (!ready_.empty()) {
    copy = ready_.back().Get();
    ready_.pop_back();
  } else {
    copy = Make();
  }
  if (copy == nullptr) return nullptr;
  copy->transform().SetParent(parent, false);
  copy->transform().SetPosition(position);
  // Listed before activation, so code that runs on activation can already despawn the object.
  spawned_.emplace_back(copy);
  copy->SetActive(true);
  return copy;
}

bool ObjectPool::Despawn(GameObject* object) {
  if (object == nullptr) return false;
  auto it = std::find_if(spawned_.begin(), spawned_.end(),
                         [object](const Ref<GameObject>& r) { return r.Get() == object; });
  // A second despawn stops here, so an object cannot enter the ready list twice.
  if (it == spawned_.end()) return false;
  spawned_.erase(it);
  object->SetActive(false);
  if (GameObject* holder = holder_.Get()) object->transform().SetParent(&holder->transform(), false);
  ready_.emplace_back(object);
  return true;
}

void ObjectPool::DespawnAll() {
  Forget();
  std::vector<Ref<GameObject>> out;
  out.swap(spawned_);
  for (const Ref<GameObject>& r : out) {
    if (GameObject* o = r.Get()) {
      // Despawn accepts only listed objects, so each goes back just before its call; looping over
      // the swapped-out list keeps that erase from disturbing the iteration.
      spawned_.push_back(r);
      Despawn(o);
    }
  }
}

int ObjectPool::readyCount() {
  Forget();
  return static_cast<int>(ready_.size());
}

int ObjectPool::spawnedCount() {
  Forget();
  return static_cast<int>(spawned_.size());
}

}  // namespace lurk
