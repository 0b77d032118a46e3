// What the input layer needs to know of a camera to turn a screen position into a point of the
// world: its pose, its vertical field of view (or orthographic half-height) and the pixel rectangle
// it draws into (origin bottom-left). The camera looks along its forward (+z), with +x to the right
// of the screen and +y up.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lurk {

struct ScreenCamera {
  glm::vec3 position{0.0f, 0.0f, -10.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // degrees, vertical
  bool orthographic = false;
  float orthographicSize = 5.0f;                   // half the visible height, in world units
  glm::vec4 viewport{0.0f, 0.0f, 540.0f, 960.0f};  // x, y, width, height in pixels
};

struct ScreenRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

ScreenRay ScreenPointToRay(const ScreenCamera& camera, glm::vec2 screen);

}  // namespace lurk
