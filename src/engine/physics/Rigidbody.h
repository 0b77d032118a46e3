// The body of a scene object in the physics world. Dynamic bodies (the player) move by the
// velocity the game sets and are stopped by walls; the physics step writes their position back
// to the transform. Kinematic bodies (crew moved by their agents) and static ones follow their
// transform. Moving a dynamic body's transform directly (a tween) teleports the body there.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace lurk {

class PhysicsWorld;
struct PhysicsBody;

enum class RigidbodyType : unsigned char { Dynamic, Kinematic, Static };

class Rigidbody : public Component {
 public:
  RigidbodyType bodyType = RigidbodyType::Dynamic;

  bool isKinematic() const { return bodyType == RigidbodyType::Kinematic; }
  void SetKinematic(bool on);

  // World velocity in m/s. x/z are simulated; y is kept as given (the stage has no gravity).
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;
  PhysicsBody* body_ = nullptr;
  glm::vec3 velocity_{0.0f};  // used while not in a physics world, and for y
};

}  // namespace lurk
