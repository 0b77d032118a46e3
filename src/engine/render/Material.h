// How a surface looks: base colour (times the vertex colours and the texture), emission that
// glows regardless of light, alpha blending for see-through surfaces, and unlit for markers that
// must read at a glance whatever the lighting.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace lurk {

struct Material {
  std::string name;
  glm::vec4 color{1.0f};
  std::shared_ptr<Texture> texture;
  glm::vec3 emission{0.0f};
  bool transparent = false;
  bool unlit = false;

  static std::shared_ptr<Material> Make(glm::vec4 color, std::string name = {}) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->name = std::move(name);
    m->transparent = color.a < 1.0f;
    return m;
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace lurk
