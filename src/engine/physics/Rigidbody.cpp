/*
 * Joins the physics service on enable and leaves it on disable or destroy; between, type and
 * velocity changes also reach the Box2D body.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include "engine/app/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace lurk {

void Rigidbody::SetKinematic(bool on) {
  if (on) {
    bodyType = RigidbodyType::Kinematic;
  } else if (bodyType == RigidbodyType::Kinematic) {
    // A body that was not kinematic keeps its type.
    bodyType = RigidbodyType::Dynamic;
  }
  if (physics_ != nullptr && body_ != nullptr) physics_->ApplyBodyType(*body_);
}

glm::vec3 Rigidbody::velocity() const {
  if (body_ != nullptr && body_->body->GetType() == b2_dynamicBody) {
    const b2Vec2 v = body_->body->GetLinearVelocity();
    // Box2D's y is world z; height comes from velocity_, as the plane has none.
    return {v.x, velocity_.y, v.y};
  }
  return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  // Stored first, so velocity() can return it when no dynamic body exists.
  velocity_ = v;
  if (body_ != nullptr && body_->body->GetType() == b2_dynamicBody) {
    body_->body->SetLinearVelocity(b2Vec2(v.x, v.z));
  }
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* pw = world().GetService<PhysicsWorld>()) pw->Register(*this);
}

void Rigidbody::OnDisable() {
  if (physics_ != nullptr) physics_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (physics_ != nullptr) physics_->Unregister(*this);
}

}  // namespace lurk
