// A picture of a crew figure in a skin's body colour (visor, backpack and a dark outline), for
// places that offer a skin without a picture of its own, such as the special offer's gift. Drawn
// once per colour and kept.
#pragma once

#include <glm/glm.hpp>

#include <memory>

#include "engine/ui/Sprite.h"

namespace lurk {

std::shared_ptr<Sprite> SkinFigure(glm::vec4 bodyColor, int size = 256);

}  // namespace lurk
