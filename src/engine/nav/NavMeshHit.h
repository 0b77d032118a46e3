// A point found on a navigation mesh.
#pragma once

#include <glm/vec3.hpp>

namespace lurk {

struct NavMeshHit {
  glm::vec3 position{0.0f};
  float distance = 0.0f;  // from the point asked about
};

}  // namespace lurk
