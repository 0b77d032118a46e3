// A capsule collider. Upright (direction 1, the characters' bodies) it is a circle of `radius`
// on the stage plane; lying along x (0) or z (2) it is a rounded bar `height` long.
#pragma once

#include "engine/physics/Collider.h"

namespace lurk {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
  }
};

}  // namespace lurk
