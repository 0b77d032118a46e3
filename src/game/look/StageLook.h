// Dresses a loaded stage so a player can see it: floors over a deep ground, walls (taller and
// clearly darker than the floors), obstacles and props in the stage's calm palette, work points
// as quiet floor decals (WorkMarkDecals), vents as dark grates with a rim, and a point light at
// each light slot (off until the lights go out).
#pragma once

#include <glm/glm.hpp>

namespace lurk {

class GameObject;

struct StagePalette {
  glm::vec4 floor{0.62f, 0.66f, 0.72f, 1.0f};
  glm::vec4 ground{0.15f, 0.18f, 0.26f, 1.0f};  // below and around the rooms
  glm::vec4 wall{0.26f, 0.29f, 0.37f, 1.0f};
  glm::vec4 obstacle{0.45f, 0.5f, 0.62f, 1.0f};
  glm::vec4 prop{0.55f, 0.45f, 0.35f, 1.0f};
  glm::vec4 vent{0.08f, 0.09f, 0.12f, 1.0f};
  glm::vec4 ventRim{0.55f, 0.6f, 0.68f, 1.0f};
  glm::vec3 slotLight{0.6f, 0.75f, 1.0f};
};

class StageLook {
 public:
  // Adds the visuals under the stage root made by the stage loader; returns the meshes added.
  static int Dress(GameObject& stageRoot, const StagePalette& palette = {});
};

}  // namespace lurk
