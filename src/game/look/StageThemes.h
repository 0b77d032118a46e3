// The places a stage can look like: each theme has its own floor, walls, trims, props and light
// colour. A stage file names its theme; StageLook dresses the stage in it.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace lurk {

struct StagePalette {
  glm::vec4 floor{0.62f, 0.66f, 0.72f, 1.0f};
  glm::vec4 floorAlt{0.58f, 0.62f, 0.68f, 1.0f};  // every other floor tile
  glm::vec4 ground{0.15f, 0.18f, 0.26f, 1.0f};    // below and around the rooms
  glm::vec4 wall{0.26f, 0.29f, 0.37f, 1.0f};
  glm::vec4 trim{0.45f, 0.7f, 0.85f, 1.0f};  // the band along the top and foot of every wall
  glm::vec4 obstacle{0.45f, 0.5f, 0.62f, 1.0f};
  glm::vec4 prop{0.55f, 0.45f, 0.35f, 1.0f};
  glm::vec4 propAccent{0.3f, 0.8f, 0.9f, 1.0f};  // screens, leaves, labels
  glm::vec4 workMark{0.98f, 0.78f, 0.25f, 1.0f};
  glm::vec4 workIcon{0.22f, 0.16f, 0.08f, 1.0f};
  glm::vec4 vent{0.08f, 0.09f, 0.12f, 1.0f};
  glm::vec4 ventRim{0.55f, 0.6f, 0.68f, 1.0f};
  glm::vec3 slotLight{0.6f, 0.75f, 1.0f};
  glm::vec3 sun{1.0f, 0.97f, 0.92f};       // the colour of the stage's main light
  glm::vec3 ambient{0.42f, 0.45f, 0.52f};  // with the lights on
};

struct StageTheme {
  const char* name;
  StagePalette palette;
};

// Every theme, the first one being the look of a stage that names none.
const StageTheme* StageThemes(int& count);
// The theme of that name; none for an unknown name.
const StageTheme* FindStageTheme(std::string_view name);

}  // namespace lurk
