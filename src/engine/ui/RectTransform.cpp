/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a pivot position.
 * Sizes come from the root down: rect() asks the parent for its rect(), which asks its own parent,
 * so a call costs the depth of the tree, while RectFor and PivotPositionIn work from a parent
 * rectangle the caller already has. CanvasCorners and CanvasToLocal go through canvasMatrix and
 * are only as current as its last write. The child list and the sibling set are cached against
 * revision numbers.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace lurk {

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {0.0f, 0.0f};
  anchoredPosition = {0.0f, 0.0f};
  pivot = {0.5f, 0.5f};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent != nullptr ? parent->rect().size() : glm::vec2(0.0f);
  const int a = axis == 0 ? 0 : 1;
  // Solves RectFor's size formula for the size delta. Anchors 0.25 to 0.75 in a parent 400 wide
  // span 200, so a size of 250 stores 50.
  sizeDelta[a] = size - (anchorMax[a] - anchorMin[a]) * parentSize[a];
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p != nullptr ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::firstChildRect() const {
  // Adding 1 keeps the stamp above zero, so a `childRectsAt_` of 0 never matches the scene's first
  // revision.
  const std::uint64_t structure = gameObject()->scene().structureRevision() + 1;
  if (childRectsAt_ != structure) {
    firstChildRect_ = nullptr;
    RectTransform* last = nullptr;
    for (Transform* child : transform()->children()) {
      RectTransform* crt = child->gameObject().GetComponent<RectTransform>();
      if (crt == nullptr) continue;
      // Cuts the link left from an earlier build, so that the last child ends the list.
      crt->nextSiblingRect_ = nullptr;
      (last != nullptr ? last->nextSiblingRect_ : firstChildRect_) = crt;
      last = crt;
    }
    childRectsAt_ = structure;
  }
  return firstChildRect_;
}

UIRect RectTransform::rect() const {
  RectTransform* parent = parentRect();
  return RectFor(parent != nullptr ? parent->rect().size() : glm::vec2(0.0f));
}

UIRect RectTransform::RectFor(glm::vec2 parentSize) const {
  // Anchors 0 to 1 with a size delta of -20 in a parent 200 wide give 180; a centred pivot then
  // puts the left edge at -90. Without a parent rectangle the size is the size delta alone.
  const glm::vec2 size = sizeDelta + (anchorMax - anchorMin) * parentSize;
  UIRect r;
  r.width = size.x;
  r.height = size.y;
  r.x = -pivot.x * size.x;
  r.y = -pivot.y * size.y;
  return r;
}

glm::vec2 RectTransform::LocalPivotPosition() const {
  RectTransform* parent = parentRect();
  if (parent == nullptr) return anchoredPosition;
  return PivotPositionIn(parent->rect());
}

glm::vec2 RectTransform::PivotPositionIn(const UIRect& pr) const {
  const glm::vec2 pmin(pr.x, pr.y);
  const glm::vec2 a0 = pmin + anchorMin * pr.size();
  const glm::vec2 a1 = pmin + anchorMax * pr.size();
  // The pivot fraction also picks the point between the two anchors. When the anchors coincide,
  // that point is the anchor itself.
  return a0 + (a1 - a0) * pivot + anchoredPosition;
}

std::array<glm::vec3, 4> RectTransform::CanvasCorners() const {
  const UIRect r = rect();
  auto at = [&](float x, float y) { return glm::vec3(canvasMatrix * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

const RectTransform::Siblings& RectTransform::siblings() const {
  const GameObject& go = *gameObject();
  if (siblingsKnown_ && siblingsRevision_ == go.componentsRevision()) return siblings_;
  Siblings found;
  for (const auto& c : go.components()) {
    Component* component = c.get();
    if (component->IsDestroying()) continue;
    if (auto* g = dynamic_cast<Graphic*>(component)) {
      // Graphics past the array's four slots are not stored; they only set the flag. For the
      // fitter, group and layout the first one in component order wins.
      if (found.graphicCount < found.graphics.size()) {
        found.graphics[found.graphicCount++] = g;
      } else {
        found.moreGraphics = true;
      }
    } else if (auto* f = dynamic_cast<ContentSizeFitter*>(component)) {
      if (found.fitter == nullptr) found.fitter = f;
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(component)) {
      if (found.group == nullptr) found.group = cg;
    } else if (auto* l = dynamic_cast<LayoutGroup*>(component)) {
      if (found.layout == nullptr) found.layout = l;
    } else if (dynamic_cast<RectMask2D*>(component) != nullptr) {
      found.mask = true;
    }
  }
  siblings_ = found;
  siblingsRevision_ = go.componentsRevision();
  siblingsKnown_ = true;
  return siblings_;
}

bool RectTransform::CanvasToLocal(glm::vec2 canvasPoint, glm::vec2& local) const {
  // Only the x/y part matters for flat canvases.
  const glm::mat2 m{glm::vec2(canvasMatrix[0]), glm::vec2(canvasMatrix[1])};
  const float det = glm::determinant(m);
  // A zero scale on an axis flattens the matrix, which then has no inverse; `local` is left
  // unwritten.
  if (det > -1e-12f && det < 1e-12f) return false;
  local = glm::inverse(m) * (canvasPoint - glm::vec2(canvasMatrix[3]));
  return true;
}

}  // namespace lurk
