// The shapes the game is built from, made in code: box, plane, sphere, capsule, cylinder and cone
// (all centred on the origin, y up, white), and the compound figure of the crew and the impostor
// (a rounded capsule body, a wide visor and a small backpack).
#pragma once

#include <glm/glm.hpp>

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
  // A character about `height` tall standing on y = 0 and facing +z: body in `body`, visor in
  // `visor`, backpack in the body colour a little darker.
  static MeshPtr Figure(glm::vec4 body, glm::vec4 visor = glm::vec4(0.65f, 0.85f, 0.95f, 1.0f),
                        float height = 1.1f, float radius = 0.45f);
};

}  // namespace lurk
