/*
 * Computes a canvas's scale from the screen size, and enters the canvas in its world's UI system
 * on Awake and takes it out on destruction.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace lurk {

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  // Blending the logarithms gives a weighted geometric mean: ratios of 1 and 1.25 at match 0.5
  // give about 1.118.
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  return std::exp2(logW + (logH - logW) * match);
}

void Canvas::Awake() {
  if (gameObject()->GetComponent<RectTransform>() == nullptr) gameObject()->AddComponent<RectTransform>();
  UISystem::For(world()).Register(this);
}

void Canvas::OnDestroy() {
  if (UISystem* ui = UISystem::Find(world())) ui->Unregister(this);
}

}  // namespace lurk
