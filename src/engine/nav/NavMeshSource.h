// A box that a navigation surface takes into its mesh: a walkable floor (its top face is walked)
// or an obstacle (its whole volume is cut out of the mesh, plus the agents' radius around it).
// The box is `size` around `center` in the object's local frame; scale and yaw apply.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace lurk {

enum class NavMeshSourceKind : unsigned char { Walkable, Obstacle };

class NavMeshSource : public Component {
 public:
  NavMeshSourceKind kind = NavMeshSourceKind::Walkable;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

}  // namespace lurk
