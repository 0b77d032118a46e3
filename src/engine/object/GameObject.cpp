#include "engine/object/GameObject.h"

#include "engine/app/World.h"
#include "engine/object/Component.h"
#include "engine/object/Scene.h"

namespace lurk {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {
  RegisterIn(scene.registry());
}

GameObject::~GameObject() = default;

World& GameObject::world() const { return scene_->world(); }

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->RegisterIn(scene_->registry());
  components_.push_back(std::move(component));
  ForgetLookups();
  ++componentsRevision_;
  ++scene_->structureRevision_;
  scene_->RegisterComponent(c);
  if (activeInHierarchy_) Activate(*c);
}

void GameObject::Activate(Component& c) {
  if (c.IsDestroying()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_ && !c.IsDestroying()) {
    c.enabledCalled_ = true;
    scene_->Enlist(c);
    c.OnEnable();
  }
}

void GameObject::Deactivate(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    scene_->Delist(c);
    world().routines().StopAllFor(&c);
    c.OnDisable();
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  if (value && destroying_) return;
  activeSelf_ = value;
  RefreshActive();
}

void GameObject::OnParentChanged() {
  ++scene_->structureRevision_;
  RefreshActive();
}

void GameObject::RefreshActive() {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && !destroying_ && (p == nullptr || p->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Index loop: a callback may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (now) {
        Activate(c);
      } else {
        Deactivate(c);
      }
      if (activeInHierarchy_ != now) return;  // a callback flipped us again; that call finished the work
    }
  }
  // Children follow even when our own state did not change (a re-parent may change theirs). The
  // walk goes over the children as they were now, whatever the callbacks below do to the list;
  // the snapshot lives in the scene's reusable buffer (indices, as nested walks may grow it).
  std::vector<Transform*>& walk = scene_->childWalk_;
  const std::size_t begin = walk.size();
  struct Trim {  // also when a callback throws
    std::vector<Transform*>& v;
    std::size_t n;
    ~Trim() { v.resize(n); }
  } trim{walk, begin};
  walk.insert(walk.end(), transform_.children().begin(), transform_.children().end());
  const std::size_t end = walk.size();
  for (std::size_t i = begin; i < end; ++i) walk[i]->gameObject().RefreshActive();
}

}  // namespace lurk
