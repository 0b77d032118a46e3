/*
 * Ties a component's enabled flag to its object's active state, and its routines to the world's
 * scheduler with the component as their owner.
 */
#include "engine/object/Component.h"

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

namespace lurk {

Component::~Component() = default;

Transform* Component::transform() const { return &gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !IsDestroying() && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (gameObject_ == nullptr) return;
  if (value) {
    // Under an inactive object only the flag is recorded here.
    if (gameObject_->activeInHierarchy()) gameObject_->Activate(*this);
  } else {
    gameObject_->Deactivate(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // This test also covers a component without an object, for which world() would dereference null.
  if (!isActiveAndEnabled()) return {};  // an inactive component cannot run routines
  return world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
  world().routines().Stop(handle);
  // Cleared so the caller no longer holds a handle to the stopped routine.
  handle = {};
}

void Component::StopAllRoutines() { world().routines().StopAllFor(this); }

}  // namespace lurk
