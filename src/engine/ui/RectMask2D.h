// Clips the drawing and the pointer hits of everything below it to its rectangle (scroll views).
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class RectMask2D : public Component {};

}  // namespace lurk
