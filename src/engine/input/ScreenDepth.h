// How a screen position becomes a world point: where the camera's ray through it meets a plane
// (by default the plane z = 0 facing the camera), or the point at a fixed distance along that ray.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/input/ScreenCamera.h"

namespace lurk {

struct ScreenDepth {
  enum class Conversion : std::uint8_t { PlaneIntersection, FixedDistance };

  Conversion conversion = Conversion::PlaneIntersection;
  glm::vec3 planePoint{0.0f};
  glm::vec3 planeNormal{0.0f, 0.0f, 1.0f};
  float distance = 10.0f;  // FixedDistance only

  // False (and `out` untouched) when the ray runs parallel to the plane or meets it behind the camera.
  bool TryConvert(const ScreenCamera& camera, glm::vec2 screen, glm::vec3& out) const;
};

}  // namespace lurk
