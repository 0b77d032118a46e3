/*
 * Adds textured quads to a draw list, and gives each graphic a RectTransform on Awake, whose size
 * is also its default preferred size.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"

namespace lurk {

void UIMeshBuilder::Quad(const Texture* texture, float x0, float y0, float x1, float y1, glm::vec2 uv0,
                         glm::vec2 uv1, std::uint32_t color) {
  list->Use(texture, clipped, clip);
  // Local y runs up but v runs down the texture, so the bottom corners take uv1.y and the top ones
  // uv0.y.
  const std::uint32_t first = list->AddVertex(Point(x0, y0), {uv0.x, uv1.y}, color);
  list->AddVertex(Point(x1, y0), {uv1.x, uv1.y}, color);
  list->AddVertex(Point(x1, y1), {uv1.x, uv0.y}, color);
  list->AddVertex(Point(x0, y1), {uv0.x, uv0.y}, color);
  list->AddQuad(first);
}

glm::vec2 Graphic::PreferredSize() const {
  const RectTransform* rt = rectTransform();
  return rt != nullptr ? rt->rect().size() : glm::vec2(0.0f);
}

void Graphic::Awake() {
  if (gameObject()->GetComponent<RectTransform>() == nullptr) gameObject()->AddComponent<RectTransform>();
}

}  // namespace lurk
