// One of the joystick's two pictures (the base or the knob) as the game sees it: where it is on the
// joystick plane and how opaque it is. The interface layer draws it from these values; tweens name
// the image itself as their target.
#pragma once

#include <glm/glm.hpp>

namespace lurk {

struct JoystickImage {
  glm::vec3 position{0.0f};  // a point of the joystick plane (z = 0); x right, y up
  float alpha = 1.0f;

  glm::vec2 anchoredPosition() const { return {position.x, position.y}; }
  void SetAnchoredPosition(glm::vec2 p) { position = glm::vec3(p.x, p.y, 0.0f); }
  bool visible() const { return alpha > 0.0f; }
};

}  // namespace lurk
