/*
 * Keeps a number inside its range, maps it to anchors for display and maps pointer positions back
 * to it. Pointer events run through SetFromPointer and SetNormalizedValue into SetValue, which
 * redraws and notifies only when the clamped value differs.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"

namespace lurk {

float Slider::Clamp(float v) const {
  // The limits may be given in reverse, while std::clamp needs them in order.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return (value_ - minValue) / (maxValue - minValue);
}

void Slider::Start() {
  Selectable::Start();
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (fillRect != nullptr) {
    // Only the x anchors move: in a range of 0 to 10, the value 4 gives the fill x anchors 0 and
    // 0.4.
    fillRect->anchorMin = {0.0f, fillRect->anchorMin.y};
    fillRect->anchorMax = {n, fillRect->anchorMax.y};
  }
  if (handleRect != nullptr) {
    handleRect->anchorMin = {n, handleRect->anchorMin.y};
    handleRect->anchorMax = {n, handleRect->anchorMax.y};
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  const RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr) return;
  glm::vec2 local;
  if (!rt->CanvasToLocal(e.position, local)) return;
  const UIRect r = rt->rect();
  if (r.width <= 0) return;
  // With r.x = -100 and a width of 200, a local x of 50 gives 0.75; positions past an edge stick
  // to that end.
  SetNormalizedValue(std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnBeginDrag(PointerEventData& e) { SetFromPointer(e); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }

}  // namespace lurk
