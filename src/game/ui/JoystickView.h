// Draws the floating joystick: a ring where the finger first touched and a knob under the finger,
// each over a dark translucent backing so it reads on light floors as well as dark ones,
// at the positions and opacities the input manager keeps on its joystick plane, projected
// through the camera it uses for that plane. Nothing shows while the joystick is not armed.
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class Image;

class JoystickView : public Component {
 public:
  Image* anchorImage = nullptr;  // made when created unless set
  Image* pointImage = nullptr;
  Image* anchorBacking = nullptr;  // a dark disc under the ring
  Image* pointShadow = nullptr;    // a dark rim round the knob
  float anchorRadius = 1.6f;       // joystick-plane units
  float pointRadius = 0.55f;

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace lurk
