// A light of the stage: one directional light (the room's overall light) and point or spot lights
// (the impostor's warm spot, the crew's small lights when the lights are off) with colour,
// intensity and range that the game changes at will.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"

namespace lurk {

enum class LightType : std::uint8_t { Directional, Point, Spot };

class Light : public Component {
 public:
  LightType type = LightType::Point;
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  float range = 5.0f;       // point and spot: no light beyond
  float spotAngle = 45.0f;  // full cone, degrees
  float innerSpotAngle = 30.0f;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lurk
