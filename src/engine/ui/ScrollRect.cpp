/*
 * Drags move the content at once and feed a smoothed velocity; after release LateUpdate spends
 * that velocity, slowing it each frame. Both paths go through MoveContent, which drops the locked
 * axes and then calls Clamp to keep the content in bounds.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace lurk {

RectTransform* ScrollRect::View() const {
  return viewport != nullptr ? viewport : gameObject()->GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::ToLocalDelta(glm::vec2 screenDelta) const {
  RectTransform* view = View();
  if (view == nullptr) return screenDelta;
  glm::vec2 a, b;
  // Mapping two points and subtracting cancels the matrix's translation, leaving scale and
  // rotation. At a canvas scale of 2, 10 pixels become 5 units.
  if (!view->CanvasToLocal(glm::vec2(0.0f), a) || !view->CanvasToLocal(screenDelta, b)) return screenDelta;
  return b - a;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  const glm::vec2 d = ToLocalDelta(e.delta);
  MoveContent(d);
  const float dt = world().time().unscaledDeltaTime;
  // Averages the old velocity with this frame's, so one uneven frame does not decide the glide.
  // From rest, 10 units in 0.02 s give 250, not 500.
  if (dt > 0.0f) velocity_ = glm::mix(velocity_, d / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::MoveContent(glm::vec2 d) {
  if (content == nullptr) return;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  content->anchoredPosition += d;
  Clamp();
}

void ScrollRect::Clamp() {
  RectTransform* view = View();
  // The content's position is in its parent's space and is compared with the view's own rectangle,
  // so the content should be a direct, unscaled child of the view.
  if (content == nullptr || view == nullptr) return;
  const UIRect vr = view->rect();
  const UIRect cr = content->rect();
  const glm::vec2 pos = content->LocalPivotPosition();
  const glm::vec2 cmin = pos + glm::vec2(cr.x, cr.y);
  const glm::vec2 cmax = cmin + cr.size();
  glm::vec2 shift(0.0f);
  // x: content narrower than the view sticks to the left; otherwise it may not leave a gap.
  if (cr.width <= vr.width) {
    shift.x = vr.x - cmin.x;
  } else if (cmin.x > vr.x) {
    shift.x = vr.x - cmin.x;
  } else if (cmax.x < vr.x + vr.width) {
    shift.x = vr.x + vr.width - cmax.x;
  }
  // y: content shorter than the view sticks to the top.
  if (cr.height <= vr.height) {
    shift.y = vr.y + vr.height - cmax.y;
  } else if (cmax.y < vr.y + vr.height) {
    // A view top at 100 and a content top at 80 give a shift of 20 upwards.
    shift.y = vr.y + vr.height - cmax.y;
  } else if (cmin.y > vr.y) {
    shift.y = vr.y - cmin.y;
  }
  if (!horizontal) shift.x = 0;
  if (!vertical) shift.y = 0;
  // Hitting an edge ends the glide on that axis only.
  if (shift.x != 0) velocity_.x = 0;
  if (shift.y != 0) velocity_.y = 0;
  content->anchoredPosition += shift;
}

void ScrollRect::LateUpdate() {
  if (dragging_ || !inertia || content == nullptr) return;
  const float dt = world().time().unscaledDeltaTime;
  // The dot product is the squared speed, so gliding stops below one unit per second.
  if (glm::dot(velocity_, velocity_) < 1.0f) {
    velocity_ = glm::vec2(0.0f);
    return;
  }
  // The power makes the slowdown independent of frame rate: two steps of 0.5 s multiply to the
  // same factor as one of 1 s.
  velocity_ *= std::pow(decelerationRate, dt);
  MoveContent(velocity_ * dt);
}

}  // namespace lurk
