/*
 * Enabling a collider registers it with the world's PhysicsWorld, if there is one; disabling or
 * destroying it withdraws it.
 */
#include "engine/physics/Collider.h"

#include "engine/app/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace lurk {

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() {
  if (PhysicsWorld* pw = world().GetService<PhysicsWorld>()) pw->Register(*this);
}

void Collider::OnDisable() {
  if (physics_ != nullptr) physics_->Unregister(*this);
}

// Does nothing after OnDisable, since Unregister clears physics_.
void Collider::OnDestroy() {
  if (physics_ != nullptr) physics_->Unregister(*this);
}

}  // namespace lurk
