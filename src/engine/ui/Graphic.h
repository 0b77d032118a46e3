// Base of everything a canvas draws (images, texts): colour, whether it catches pointer hits, and
// the geometry it adds to the canvas's draw list for its rectangle.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace lurk {

class Texture;

// Everything a graphic needs to add its triangles: the target list, its rectangle, the matrix to
// canvas space, the inherited alpha and the clip.
struct UIMeshBuilder {
  UIDrawList* list = nullptr;
  glm::mat4 matrix{1.0f};
  float alpha = 1.0f;
  bool clipped = false;
  glm::vec4 clip{0.0f};

  glm::vec3 Point(float x, float y) const { return glm::vec3(matrix * glm::vec4(x, y, 0.0f, 1.0f)); }
  // An axis-aligned quad in local space: (x0, y0) bottom-left to (x1, y1) top-right, uv with v0 at
  // the top of the texture.
  void Quad(const Texture* texture, float x0, float y0, float x1, float y1, glm::vec2 uv0, glm::vec2 uv1,
            std::uint32_t color);
};

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  // Multiplied into the colour by a control's state (pressed, disabled); 1 otherwise.
  glm::vec4 stateTint{1.0f};

  void SetAlpha(float a) { color.a = a; }
  float alpha() const { return color.a; }
  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

  virtual void Populate(UIMeshBuilder& builder, const UIRect& rect) = 0;
  // Size it would like for layouts and size fitters.
  virtual glm::vec2 PreferredSize() const;

  void Awake() override;
};

}  // namespace lurk
