#include "engine/object/Scene.h"

#include <algorithm>
#include <utility>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"

namespace lurk {

Scene::Scene(World& world) : world_(&world) {}

Scene::~Scene() {
  // Tear down without lifecycle calls into a half-destroyed world: OnDestroy still runs once.
  for (auto& o : objects_) {
    for (auto& c : o->components_) {
      if (c->awoken_ && !c->IsDestroying()) {
        c->destroying_ = true;
        c->OnDestroy();
      }
    }
  }
  for (auto& o : objects_) o->transform_.children_.clear();
  objects_.clear();
}

ObjectRegistry& Scene::registry() const { return world_->registry(); }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* o = objects_.back().get();
  if (parent != nullptr) o->transform_.SetParent(parent, false);
  return o;
}

void Scene::Destroy(GameObject* object) {
  if (object == nullptr || object->destroying_) return;
  // Children first in the list so they go with their parent.
  std::vector<Transform*> children = object->transform_.children();
  object->destroying_ = true;
  object->RefreshActive();  // OnDisable now, like a deactivation
  pendingObjects_.push_back(object);
  for (Transform* child : children) Destroy(&child->gameObject());
}

void Scene::Destroy(Component* component) {
  if (component == nullptr || component->IsDestroying()) return;
  if (component->gameObject_ != nullptr) component->gameObject_->Deactivate(*component);
  component->destroying_ = true;
  if (component->gameObject_ != nullptr) ++component->gameObject_->componentsRevision_;
  pendingComponents_.push_back(component);
}

void Scene::FlushDestroyed() {
  // Destruction callbacks may destroy more; loop until nothing is pending.
  while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
    std::vector<Component*> comps;
    comps.swap(pendingComponents_);
    for (Component* c : comps) {
      world_->routines().StopAllFor(c);
      if (c->awoken_) c->OnDestroy();
      c->UnregisterSelf();
      GameObject* owner = c->gameObject_;
      auto it = std::find(components_.begin(), components_.end(), c);
      if (it != components_.end()) *it = nullptr;
      componentsDirty_ = true;
      std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      ++owner->componentsRevision_;
    }
    std::vector<GameObject*> objs;
    objs.swap(pendingObjects_);
    for (GameObject* o : objs) {
      for (auto& c : o->components_) {
        world_->routines().StopAllFor(c.get());
        if (c->awoken_) {
          c->destroying_ = true;
          c->OnDestroy();
        }
      }
    }
    for (GameObject* o : objs) DestroyNow(o);
  }
  if (componentsDirty_ && traversalDepth_ == 0) {
    // The bits go with their components; every index after the first gap moves down.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (components_[i] == nullptr) continue;
      components_[kept] = components_[i];
      passBits_[kept] = passBits_[i];
      components_[kept]->sceneIndex_ = static_cast<std::uint32_t>(kept);
      ++kept;
    }
    components_.resize(kept);
    passBits_.resize(kept);
    componentsDirty_ = false;
  }
}

void Scene::DestroyNow(GameObject* object) {
  for (auto& c : object->components_) {
    auto it = std::find(components_.begin(), components_.end(), c.get());
    if (it != components_.end()) *it = nullptr;
    c->UnregisterSelf();
  }
  componentsDirty_ = true;
  Transform& t = object->transform_;
  if (t.parent_ != nullptr) std::erase(t.parent_->children_, &t);
  for (Transform* child : t.children_) child->parent_ = nullptr;  // already destroyed or pending
  t.children_.clear();
  t.parent_ = nullptr;
  object->UnregisterSelf();
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [object](const std::unique_ptr<GameObject>& p) { return p.get() == object; });
  if (it != objects_.end()) objects_.erase(it);
}

GameObject* Scene::Find(const std::string& name) const {
  // "a/b" paths are resolved from a root object, like a hierarchy path.
  std::size_t slash = name.find('/');
  for (const auto& o : objects_) {
    if (!o->activeInHierarchy()) continue;
    if (slash == std::string::npos) {
      if (o->name == name) return o.get();
    } else if (o->transform_.parent_ == nullptr && o->name == name.substr(0, slash)) {
      Transform* t = o->transform_.Find(name.substr(slash + 1));
      if (t != nullptr && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy() && o->tag == tag) return o.get();
  }
  return nullptr;
}

void Scene::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
  }
}

void Scene::RootObjects(std::vector<GameObject*>& out) const {
  for (const auto& o : objects_) {
    if (o->transform_.parent_ == nullptr) out.push_back(o.get());
  }
}

template <typename Fn>
void Scene::ForEachLiveComponent(Fn&& fn) {
  ++traversalDepth_;
  const std::size_t count = components_.size();  // components added during the pass wait for the next
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c != nullptr && c->isActiveAndEnabled()) fn(*c);
  }
  --traversalDepth_;
}

// Like ForEachLiveComponent, but components whose pass bits rule them out are passed by on the
// bits alone; `fn` gets the index so it can note what it learnt.
template <typename Fn>
void Scene::ForEachPassComponent(std::uint8_t need, std::uint8_t refuse, Fn&& fn) {
  ++traversalDepth_;
  const std::size_t count = components_.size();  // components added during the pass wait for the next
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t bits = passBits_[i];
    if ((bits & need) != need || (bits & refuse) != 0) continue;
    Component* c = components_[i];
    if (c != nullptr && c->isActiveAndEnabled()) fn(*c, i);
  }
  --traversalDepth_;
}

void Scene::RegisterComponent(Component* c) {
  c->sceneIndex_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(c);
  passBits_.push_back(0);
}

void Scene::SetPassBit(const Component& c, std::uint8_t bit, bool on) {
  const std::size_t i = c.sceneIndex_;
  if (i >= components_.size() || components_[i] != &c) return;
  passBits_[i] = static_cast<std::uint8_t>(on ? passBits_[i] | bit : passBits_[i] & ~bit);
}

void Scene::RunStartPass() {
  ForEachPassComponent(kLive, kStarted, [this](Component& c, std::size_t i) {
    c.started_ = true;
    passBits_[i] |= kStarted;
    c.Start();
  });
}

// The base FixedUpdate, Update and LateUpdate note that a component has none of its own; the bit
// keeps the pass from calling again.
void Scene::RunFixedUpdate() {
  ForEachPassComponent(kLive | kStarted, kNoFixedUpdate, [this](Component& c, std::size_t i) {
    c.FixedUpdate();
    if (c.noFixedUpdate_) passBits_[i] |= kNoFixedUpdate;
  });
}

void Scene::RunUpdate() {
  ForEachPassComponent(kLive | kStarted, kNoUpdate, [this](Component& c, std::size_t i) {
    c.Update();
    if (c.noUpdate_) passBits_[i] |= kNoUpdate;
  });
}

void Scene::RunLateUpdate() {
  ForEachPassComponent(kLive | kStarted, kNoLateUpdate, [this](Component& c, std::size_t i) {
    c.LateUpdate();
    if (c.noLateUpdate_) passBits_[i] |= kNoLateUpdate;
  });
}

void Scene::SendApplicationPause(bool paused) {
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
  ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace lurk
