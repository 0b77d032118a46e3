// How the interface's screen canvases scale with the screen. A phone matches halfway between its
// width and its height, so the 1080 x 1920 layout grows with the screen. A landscape window
// matches its height instead: every screen is laid out for a portrait phone, and squeezed into
// the 1080 units a half match leaves on a 16:9 window its pieces land on each other (the result
// screen's buttons on its ribbon, the main screen's figure on its title); matched by height the
// layout keeps its full 1920 units and gets room at the sides. In between the two, the match
// slides from one to the other.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"

namespace lurk {

float InterfaceMatchFor(glm::vec2 screen);

// On a screen canvas: keeps its match to the screen's shape, frame by frame (a window resized).
class InterfaceScaler : public Component {
 public:
  void LateUpdate() override;
};

}  // namespace lurk
