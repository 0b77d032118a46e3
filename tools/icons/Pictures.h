// Every picture the interface cuts from its atlas: the icons (white on transparent, so an Image
// tints them), the round pieces buttons and the joystick are made of, and the rounded panel
// that is nine-sliced. Names are the ones the game asks for.
#pragma once

#include <string>
#include <vector>

#include "Shape.h"

namespace icons {

struct Picture {
  std::string name;
  int size = 0;    // square, in pixels
  int border = 0;  // nine-slice border on every side, pixels; 0 for none
  Sdf shape;       // in the unit square
};

const std::vector<Picture>& Pictures();

}  // namespace icons
