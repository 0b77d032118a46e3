// Layout groups place the active children of their object: in a row (horizontal), a column
// (vertical) or a grid, with padding, spacing and alignment; row and column groups can also size
// the children to their preferred size or stretch them. The UI pass arranges children before it
// places them, every frame.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/Text.h"

namespace lurk {

class RectTransform;

struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// The size an element would like: a LayoutElement's override, a layout group's content, a text's
// or sprite's natural size, else its current size.
glm::vec2 PreferredLayoutSize(const RectTransform& rt);

class LayoutGroup : public Component {
 public:
  LayoutPadding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void Arrange(RectTransform& self) = 0;
  // Size the content needs (for size fitters and nested groups).
  virtual glm::vec2 Preferred(const RectTransform& self) const = 0;

 protected:
  static void Children(const RectTransform& self, std::vector<RectTransform*>& out);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  void Arrange(RectTransform& self) override;
  glm::vec2 Preferred(const RectTransform& self) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

 private:
  int axis_;  // 0 = row, 1 = column
  mutable std::vector<RectTransform*> children_;
  std::vector<glm::vec2> sizes_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f, 0.0f};
  int constraintCount = 0;  // fixed number of columns; 0 = as many as fit

  void Arrange(RectTransform& self) override;
  glm::vec2 Preferred(const RectTransform& self) const override;

 private:
  int Columns(float width, std::size_t count) const;
  mutable std::vector<RectTransform*> children_;
};

// Makes its object's rectangle as large as its content prefers, per axis.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode : std::uint8_t { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit(RectTransform& self) const;
};

}  // namespace lurk
