// One finger on the screen (the mouse counts as one): where it is, where it first touched, how long
// it has been down and how far it has wandered. Screen positions are pixels, origin bottom-left.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace lurk {

struct Finger {
  std::int64_t index = 0;  // stable while the finger touches; the mouse is kMouseFinger
  glm::vec2 screenPosition{0.0f};
  glm::vec2 startScreenPosition{0.0f};
  glm::vec2 lastScreenPosition{0.0f};  // position at the end of the previous frame
  float age = 0.0f;                    // real seconds since it touched down
  float maxMovement = 0.0f;            // farthest it has been from its first touch, pixels
  bool down = false;                   // touched down this frame
  bool up = false;                     // lifted this frame
  bool tap = false;                    // lifted this frame as a tap

  static constexpr std::int64_t kMouseFinger = -1;
  glm::vec2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
};

}  // namespace lurk
