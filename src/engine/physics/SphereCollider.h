// A sphere collider: a circle of `radius` on the stage plane (trigger volumes around characters).
#pragma once

#include "engine/physics/Collider.h"

namespace lurk {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = center;
    s.radius = radius;
    return s;
  }
};

}  // namespace lurk
