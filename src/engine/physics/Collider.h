// Base of the colliders: a shape on the scene object, solid or a trigger. The stage is the y = 0
// plane, so every shape is a vertical prism over its footprint on x/z (walls block at any height).
// A collider joins the physics world while it is active and enabled; a scene object's colliders
// share one body, driven by the object's Rigidbody or, without one, static and following the
// transform. Shape fields, isTrigger and the object's layer may change at any time: the physics
// world picks the change up at its next step.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class b2Fixture;
class b2Shape;

namespace lurk {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

// The footprint a collider asks for, in its object's local units (before scale).
struct ColliderShape {
  enum class Kind : unsigned char { Box, Circle, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // box
  float radius = 0.5f;   // circle and capsule
  float height = 2.0f;   // capsule, end to end
  int direction = 1;     // capsule axis: 0 = x, 1 = y (upright), 2 = z
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};

  virtual ColliderShape Shape() const = 0;

  // The Rigidbody that moves this collider: on its own object or the nearest ancestor.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  PhysicsBody* body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  // The shapes of a collider whose body holds only triggers and no Rigidbody: such a body stays
  // out of Box2D and the trigger pass tests these itself (owned; freed with the fixtures).
  std::vector<b2Shape*> loose_;
  int partsBegin_ = 0, partsEnd_ = 0;  // this step's shapes in the trigger pass's list
  ColliderShape builtShape_{};
  glm::vec3 builtScale_{1.0f};
  bool builtTrigger_ = false;
  int builtLayer_ = 0;
  std::uint32_t builtFilterRevision_ = 0;
  Ref<Rigidbody> attached_;
  std::vector<Collider*> inside_;  // triggers: what was inside at the last step
  std::vector<Collider*> now_;     // triggers: scratch for this step
};

}  // namespace lurk
