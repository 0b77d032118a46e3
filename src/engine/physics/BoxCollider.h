// A box collider: `size` on x/z is its footprint (y is its height, for the record only).
#pragma once

#include "engine/physics/Collider.h"

namespace lurk {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
  }
};

}  // namespace lurk
