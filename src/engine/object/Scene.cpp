/*
 * Stores a world's objects and drives their components through the frame, with one list per pass
 * sorted by creation sequence. Enabling a component enlists it and disabling delists it, and a
 * version number per list tells a running walk that its position may be off. Destroy only
 * deactivates, marks and queues; FlushDestroyed then calls OnDestroy and frees the memory. The
 * full component list gets nulls in place of destroyed entries, and these are squeezed out once no
 * traversal is running.
 */
#include "engine/object/Scene.h"

#include <algorithm>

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
        // Lookups skip components that are being destroyed, so cached answers must go before
        // OnDestroy asks for a sibling.
        o->ForgetLookups();
        c->OnDestroy();
      }
    }
  }
  // Child lists hold raw pointers. Emptying them first leaves no parent pointing at a freed child
  // while the objects go one by one.
  for (auto& o : objects_) o->transform_.children_.clear();
  for (auto& list : passLists_) list.clear();
  objects_.clear();
}

ObjectRegistry& Scene::registry() const { return world_->registry(); }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* o = objects_.back().get();
  // With false the local pose stays as it is and is simply read relative to the new parent.
  if (parent != nullptr) o->transform_.SetParent(parent, false);
  return o;
}

void Scene::RegisterComponent(Component* c) {
  c->sequence_ = nextSequence_++;
  components_.push_back(c);
}

bool Scene::BeforeSequence(const Component* c, std::uint64_t sequence) { return c->sequence_ < sequence; }

void Scene::Enlist(Component& c) {
  for (int pass = 0; pass < kPassCount; ++pass) {
    // The pass index doubles as the bit position: LateUpdate is pass 3, bit 8, as in
    // Component::PassBits.
    const auto bit = static_cast<std::uint8_t>(1u << pass);
    if ((c.passes_ & bit) == 0 || (c.listed_ & bit) != 0) continue;
    // Start is due once in a component's life, so enabling it again later must not queue it here.
    if (pass == 0 && c.started_) continue;
    auto& list = passLists_[static_cast<std::size_t>(pass)];
    // Mostly new components, which go at the end.
    auto at = list.empty() || list.back()->sequence_ < c.sequence_
                  ? list.end()
                  : std::lower_bound(list.begin(), list.end(), c.sequence_, Scene::BeforeSequence);
    // A re-enabled component returns to its old place: sequence 7 entering 2, 5, 9 lands before
    // the 9.
    list.insert(at, &c);
    c.listed_ |= bit;
    ++passVersions_[static_cast<std::size_t>(pass)];
  }
}

void Scene::DelistFrom(int pass, Component& c) {
  const auto bit = static_cast<std::uint8_t>(1u << pass);
  if ((c.listed_ & bit) == 0) return;
  auto& list = passLists_[static_cast<std::size_t>(pass)];
  // Binary search works because the list is sorted by sequence and RegisterComponent sets that
  // number before a component is first enlisted.
  auto at = std::lower_bound(list.begin(), list.end(), c.sequence_, Scene::BeforeSequence);
  if (at != list.end() && *at == &c) list.erase(at);
  c.listed_ &= static_cast<std::uint8_t>(~bit);
  ++passVersions_[static_cast<std::size_t>(pass)];
}

void Scene::Delist(Component& c) {
  for (int pass = 0; pass < kPassCount; ++pass) DelistFrom(pass, c);
}

void Scene::Destroy(GameObject* object) {
  if (object == nullptr || object->destroying_) return;
  // Children first in the list so they go with their parent.
  std::vector<Transform*> children = object->transform_.children();
  // Must be set before RefreshActive, which reads it to find the object inactive; it also makes
  // SetActive(true) from an OnDisable callback do nothing.
  object->destroying_ = true;
  object->RefreshActive();  // OnDisable now, like a deactivation
  pendingObjects_.push_back(object);
  for (Transform* child : children) Destroy(&child->gameObject());
}

void Scene::Destroy(Component* component) {
  if (component == nullptr || component->IsDestroying()) return;
  // Runs before the mark is set, so OnDisable can still find this component through GetComponent.
  if (component->gameObject_ != nullptr) component->gameObject_->Deactivate(*component);
  component->destroying_ = true;
  if (component->gameObject_ != nullptr) component->gameObject_->ForgetLookups();
  if (component->gameObject_ != nullptr) ++component->gameObject_->componentsRevision_;
  ++structureRevision_;
  pendingComponents_.push_back(component);
}

void Scene::FlushDestroyed() {
  // Destruction callbacks may destroy more; loop until nothing is pending.
  while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
    std::vector<Component*> comps;
    // The batch is moved out because OnDestroy may queue more, which could reallocate the vector
    // being walked; the outer loop picks up the newcomers.
    comps.swap(pendingComponents_);
    for (Component* c : comps) {
      // Deactivation stopped the routines before calling OnDisable, so one started inside
      // OnDisable is caught here.
      world_->routines().StopAllFor(c);
      if (c->awoken_) c->OnDestroy();
      c->UnregisterSelf();
      Delist(*c);
      GameObject* owner = c->gameObject_;
      auto it = std::find(components_.begin(), components_.end(), c);
      // Nulled, not erased: ForEachLiveComponent may be walking this list by index, and an erase
      // would shift the entries under it.
      if (it != components_.end()) *it = nullptr;
      componentsDirty_ = true;
      // Frees the component, so c must not be used after this line.
      std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      owner->ForgetLookups();
      ++owner->componentsRevision_;
      ++structureRevision_;
    }
    std::vector<GameObject*> objs;
    objs.swap(pendingObjects_);
    for (GameObject* o : objs) {
      ++structureRevision_;
      for (auto& c : o->components_) {
        world_->routines().StopAllFor(c.get());
        if (c->awoken_) {
          c->destroying_ = true;
          o->ForgetLookups();
          c->OnDestroy();
        }
      }
    }
    // Freed in a second loop, so an OnDestroy above can still reach the other objects of its
    // batch.
    for (GameObject* o : objs) DestroyNow(o);
  }
  if (componentsDirty_ && traversalDepth_ == 0) {
    std::erase(components_, nullptr);
    componentsDirty_ = false;
  }
}

void Scene::DestroyNow(GameObject* object) {
  for (auto& c : object->components_) {
    auto it = std::find(components_.begin(), components_.end(), c.get());
    if (it != components_.end()) *it = nullptr;
    c->UnregisterSelf();
    Delist(*c);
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
  // Frees the object along with its remaining components, which is why they left the lists and the
  // registry first.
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
      // For "Panel/Title" the root must be named "Panel", and "Title" is looked up below it. A
      // missing or inactive result does not end the search; a later root of the same name gets its
      // turn.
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
    // Read by index each round, since a callback that adds a component may move the array.
    Component* c = components_[i];
    if (c != nullptr && c->isActiveAndEnabled()) fn(*c);
  }
  --traversalDepth_;
}

template <typename Fn>
void Scene::ForEachInPass(int pass, Fn&& fn) {
  // The list may change under the walk (callbacks enable, disable, create and destroy); after a
  // change the walk finds its place again by sequence, so nobody is visited twice or skipped.
  ++traversalDepth_;
  const auto p = static_cast<std::size_t>(pass);
  const std::vector<Component*>& list = passLists_[p];
  const std::uint64_t end = nextSequence_;  // components created during the pass wait for the next
  std::uint32_t version = passVersions_[p];
  std::size_t i = 0;
  std::uint64_t next = 0;  // the lowest sequence not yet visited
  for (;;) {
    if (passVersions_[p] != version) {
      version = passVersions_[p];
      // Say the list is 3, 5, 8 and component 5 disables itself: i is already 2, but the list is
      // now 3, 8, so 8 would be missed. Searching for next, which is 6, gives index 1 and finds
      // it. A component enabled mid-pass with a sequence below next waits for the following pass.
      i = static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), next, Scene::BeforeSequence) -
                                   list.begin());
    }
    if (i >= list.size()) break;
    Component* c = list[i++];
    // The list is sorted, so everything from here on was also created during this pass.
    if (c->sequence_ >= end) break;
    next = c->sequence_ + 1;
    if (c->isActiveAndEnabled()) fn(*c);
  }
  --traversalDepth_;
}

void Scene::RunStartPass() {
  ForEachInPass(0, [this](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      // Both steps come before Start, so if Start disables and re-enables its component, Enlist
      // sees started_ and does not queue it again.
      DelistFrom(0, c);
      c.Start();
    }
  });
}

void Scene::RunFixedUpdate() {
  ForEachInPass(1, [](Component& c) {
    // A component enabled after the last Start pass is already in this list, but it gets no update
    // until its Start has run.
    if (c.started_) c.FixedUpdate();
  });
}

void Scene::RunUpdate() {
  ForEachInPass(2, [](Component& c) {
    if (c.started_) c.Update();
  });
}

void Scene::RunLateUpdate() {
  ForEachInPass(3, [](Component& c) {
    if (c.started_) c.LateUpdate();
  });
}

void Scene::SendApplicationPause(bool paused) {
  // There is no pass list for application messages, so the full list is walked, and components
  // still waiting for Start are told too.
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
  ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace lurk
