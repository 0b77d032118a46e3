// A picture cut out of a texture: the texture, the rectangle it covers (in pixels) and the pivot.
// Downloaded pictures become sprites that cover the whole texture with the pivot at (0, 0).
#pragma once

#include <memory>

#include "engine/platform/Resources.h"

namespace lurk {

struct SpriteData {
  std::shared_ptr<TextureData> texture;
  float x = 0, y = 0, width = 0, height = 0;
  float pivotX = 0, pivotY = 0;
};

}  // namespace lurk
