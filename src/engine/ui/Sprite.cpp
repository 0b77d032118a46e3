/*
 * Builds a sprite that covers a whole texture and takes its pixel size from it; a null texture
 * gives a null sprite.
 */
#include "engine/ui/Sprite.h"

namespace lurk {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name,
                                            glm::vec4 border, float pixelsPerUnit) {
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  // The name and size are read before the texture pointer is moved away.
  sprite->name = name.empty() ? texture->name : std::move(name);
  sprite->size = glm::vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  sprite->texture = std::move(texture);
  sprite->border = border;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

}  // namespace lurk
