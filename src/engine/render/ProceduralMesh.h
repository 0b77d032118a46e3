// The shapes the game is built from, made in code: box, plane, sphere, capsule, cylinder and cone
// (all centred on the origin, y up, white), and surfaces turned around the y axis from a profile.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/render/Mesh.h"

namespace lurk {

class ProceduralMesh {
 public:
  static MeshPtr Box(glm::vec3 size = glm::vec3(1.0f));
  static MeshPtr Plane(glm::vec2 size = glm::vec2(1.0f));  // in the xz plane, facing up
  static MeshPtr Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
  static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
  static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
  static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
  // The profile's points (radius, height), bottom to top, turned around y; normals follow the
  // profile's slope (a point on the axis closes the surface there).
  static MeshPtr Lathe(const std::vector<glm::vec2>& profile, int segments = 16);
};

}  // namespace lurk
