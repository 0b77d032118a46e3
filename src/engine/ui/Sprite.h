// A region of a Texture drawn by an Image: its pixel size, the border kept unstretched when the
// image is sliced (left, bottom, right, top in pixels) and its pixels per unit.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace lurk {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (top), u1, v1 (bottom)
  glm::vec2 size{1.0f, 1.0f};            // pixels
  glm::vec4 border{0.0f};                // left, bottom, right, top, pixels
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;

  bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

  // The whole texture as a sprite.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {},
                                             glm::vec4 border = glm::vec4(0.0f),
                                             float pixelsPerUnit = 100.0f);
};

}  // namespace lurk
