// The rectangle of a UI element, placed inside its parent's rectangle: anchors (fractions of the
// parent), pivot, anchored position (pivot from the anchor point) and size delta (size beyond the
// anchors' span). Scale and rotation come from the object's Transform (localScale, the z angle);
// its local z is left alone (depth moves). Coordinates have y up.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>

#include "engine/object/Component.h"

namespace lurk {

class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;

struct UIRect {
  float x = 0.0f;  // left, relative to the pivot
  float y = 0.0f;  // bottom, relative to the pivot
  float width = 0.0f;
  float height = 0.0f;
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Fills the parent (anchors 0..1, no size delta, centred).
  void Stretch();
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Size along one axis, keeping the anchors (sets the size delta).
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The parent rectangle transform (nullptr at a canvas root).
  RectTransform* parentRect() const;
  // The rectangle in own local space, from the parent's current rectangle.
  UIRect rect() const;
  // Where the pivot sits in the parent's local space.
  glm::vec2 LocalPivotPosition() const;
  // The same for a known parent rectangle (the UI pass hands it down instead of asking again).
  UIRect RectFor(glm::vec2 parentSize) const;
  glm::vec2 PivotPositionIn(const UIRect& parentRect) const;

  // Written by the UI system's pass: the matrix from local space to the canvas root's space
  // (screen pixels for screen canvases) and the frame it was placed in.
  glm::mat4 canvasMatrix{1.0f};
  // Its own part of that matrix (within the parent's), kept so that a canvas that only moved
  // carries the element along with one multiply instead of laying it out again.
  glm::mat4 localMatrix{1.0f};
  // What the pass laid the element out from: while these and its parent's layout are as they
  // were, the pass keeps the matrix instead of building it again.
  struct LayoutKey {
    glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    glm::vec3 scale{0.0f};
    glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float z = 0.0f;
    glm::vec2 rootSize{0.0f};        // a canvas root's own size (its parent is not laid out)
    std::uint64_t parentLayout = 0;  // the parent's layoutStamp
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey laidOutFrom;
  // Changes whenever the element's matrix or rectangle does (0: never laid out).
  std::uint64_t layoutStamp = 0;
  std::int64_t placedFrame = -1;
  float placedAlpha = 1.0f;     // canvas-group alpha it was drawn with
  bool placedOnScreen = false;  // under a screen (not world-space) canvas
  // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> CanvasCorners() const;

  // The components beside this one that the interface pass looks at every frame, looked up again
  // only when the object's components change.
  struct Siblings {
    ContentSizeFitter* fitter = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
    bool mask = false;                   // a RectMask2D
    std::array<Graphic*, 4> graphics{};  // in component order
    std::size_t graphicCount = 0;
    bool moreGraphics = false;  // more than fit: the pass walks the components itself
  };
  const Siblings& siblings() const;
  // A point in canvas space (z ignored) to own local space; false when the matrix is degenerate.
  bool CanvasToLocal(glm::vec2 canvasPoint, glm::vec2& local) const;

 private:
  mutable Siblings siblings_;
  mutable std::uint32_t siblingsRevision_ = 0;
  mutable bool siblingsKnown_ = false;
};

}  // namespace lurk
