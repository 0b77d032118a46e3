/*
 * Measures and places the children of layout groups, and resizes elements to their content.
 * Measuring goes down the tree: PreferredLayoutSize asks a group for its Preferred size, which
 * asks PreferredLayoutSize about each child. Arrange goes one level only, writing anchors, size
 * and position into the direct children from the group's current rectangle, so a parent has to be
 * arranged before a nested group whose size it controls. Children refills the group's own list at
 * the start of each pass, so nothing in it carries over.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace lurk {

glm::vec2 PreferredLayoutSize(const RectTransform& rt) {
  const GameObject& go = *rt.gameObject();
  glm::vec2 size = rt.rect().size();
  bool fromContent = false;
  // An enabled group wins over a text on the same object, and with neither the current rectangle
  // counts.
  if (const LayoutGroup* g = go.GetComponent<LayoutGroup>(); g != nullptr && g->enabled()) {
    size = g->Preferred(rt);
    fromContent = true;
  } else if (const Text* t = go.GetComponent<Text>(); t != nullptr && t->enabled()) {
    size = t->PreferredSize();
    fromContent = true;
  }
  (void)fromContent;
  if (const LayoutElement* e = go.GetComponent<LayoutElement>(); e != nullptr && e->enabled()) {
    // Applied last and one axis at a time, so an element can fix its width and still take its
    // height from its content. Zero is a valid override; only negative values are passed over.
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

void LayoutGroup::Children(const RectTransform& self, std::vector<RectTransform*>& out) {
  out.clear();
  for (Transform* child : self.transform()->children()) {
    GameObject& go = child->gameObject();
    // Only the child's own active flag is tested, so a hidden child gives up its place and the
    // ones after it close the gap.
    if (!go.activeSelf()) continue;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt == nullptr) continue;
    if (const LayoutElement* e = go.GetComponent<LayoutElement>();
        e != nullptr && e->enabled() && e->ignoreLayout)
      continue;
    out.push_back(rt);
  }
}

namespace {
// Where content of `used` size starts inside `avail` for an alignment column/row (0, 0.5, 1).
float AlignOffset(float avail, float used, float fraction) { return (avail - used) * fraction; }
}  // namespace

glm::vec2 HorizontalOrVerticalLayoutGroup::Preferred(const RectTransform& self) const {
  Children(self, children_);
  glm::vec2 total(0.0f);
  // The axis doubles as an index into the vectors, 0 for x and 1 for y, so one body serves rows
  // and columns.
  const int main = axis_;
  const int cross = 1 - axis_;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const glm::vec2 p = PreferredLayoutSize(*children_[i]);
    // Spacing goes between children only: three of width 100 with spacing 10 add up to 100 + 110 +
    // 110 = 320 before padding.
    total[main] += p[main] + (i > 0 ? spacing : 0.0f);
    total[cross] = std::max(total[cross], p[cross]);
  }
  total.x += padding.left + padding.right;
  total.y += padding.top + padding.bottom;
  return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
  Children(self, children_);
  if (children_.empty()) return;
  const UIRect r = self.rect();
  const glm::vec2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
  const int main = axis_;
  const int cross = 1 - axis_;
  const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
  const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
  const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
  const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;

  std::vector<glm::vec2>& sizes = sizes_;
  sizes.resize(children_.size());
  float used = 0;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const glm::vec2 p = PreferredLayoutSize(*children_[i]);
    // An axis the group does not control keeps the child's current size, which still counts
    // towards the space used.
    glm::vec2 s = children_[i]->rect().size();
    if (controlMain) s[main] = p[main];
    if (controlCross) s[cross] = expandCross ? inner[cross] : p[cross];
    sizes[i] = s;
    used += s[main] + (i > 0 ? spacing : 0.0f);
  }
  // Spare room is shared equally, and only when the group may set the sizes. Two children of 150
  // with spacing 10 use 310 of 400, so each gains 45 and becomes 195.
  if (expandMain && controlMain && used < inner[main]) {
    const float extra = (inner[main] - used) / static_cast<float>(children_.size());
    for (glm::vec2& s : sizes) s[main] += extra;
    used = inner[main];
  }
  // The alignment value is read as a cell of a 3 × 3 grid, row by row: 5 gives column 2 and row 1,
  // the right edge at middle height.
  const int column = static_cast<int>(childAlignment) % 3;
  const int row = static_cast<int>(childAlignment) / 3;
  const float alignX = column * 0.5f;      // 0 left, 0.5 centre, 1 right
  const float alignYFromTop = row * 0.5f;  // 0 top, 0.5 middle, 1 bottom
  const float mainAlign = main == 0 ? alignX : alignYFromTop;
  const float crossAlign = cross == 0 ? alignX : alignYFromTop;
  // Positions measured from the top-left inner corner, x right and y down.
  float pos = AlignOffset(inner[main], used, mainAlign);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    RectTransform& c = *children_[i];
    const glm::vec2 s = sizes[i];
    glm::vec2 offset(0.0f);
    offset[main] = pos;
    // Negative when the child is larger than the inner area: it then sticks out at the far side,
    // or on both sides when centred.
    offset[cross] = AlignOffset(inner[cross], s[cross], crossAlign);
    pos += s[main] + spacing;
    // With both anchors on the parent's top-left corner, sizeDelta is the size itself and the
    // position no longer depends on the parent's size.
    c.anchorMin = c.anchorMax = {0.0f, 1.0f};
    c.sizeDelta = s;
    const float left = padding.left + offset.x;
    const float top = padding.top + offset.y;
    // Places the pivot, with y turned to point up. At left 10, top 20, size 100 × 40 and a centred
    // pivot this is (60, -40).
    c.anchoredPosition = {left + c.pivot.x * s.x, -(top + (1.0f - c.pivot.y) * s.y)};
  }
}

int GridLayoutGroup::Columns(float width, std::size_t count) const {
  if (constraintCount > 0) return constraintCount;
  // One spacing is added because the last column needs none after it: a width of 320 with cells of
  // 100 and spacing 10 gives 330 / 110 = 3 columns, where 320 / 110 would give 2.
  const float avail = width - padding.left - padding.right + spacing.x;
  const int fit = static_cast<int>(std::floor(avail / std::max(1.0f, cellSize.x + spacing.x)));
  // At least one column, even for no children or a narrow rectangle, because the callers divide by
  // the result.
  return std::max(1, std::min(fit, static_cast<int>(std::max<std::size_t>(count, 1))));
}

glm::vec2 GridLayoutGroup::Preferred(const RectTransform& self) const {
  Children(self, children_);
  // The column count comes from the current width, so the preferred height is right only once that
  // width is set.
  const int cols = Columns(self.rect().width, children_.size());
  // Rounds up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows, and no children make 0.
  const int rows = static_cast<int>((children_.size() + static_cast<std::size_t>(cols) - 1) /
                                    static_cast<std::size_t>(cols));
  // A fixed column count may exceed the number of children; only the columns in use add to the
  // width.
  const int usedCols = std::min<int>(cols, static_cast<int>(children_.size()));
  return {padding.left + padding.right + usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x,
          padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  Children(self, children_);
  if (children_.empty()) return;
  const UIRect r = self.rect();
  const int cols = Columns(r.width, children_.size());
  const int usedCols = std::min<int>(cols, static_cast<int>(children_.size()));
  const int rows = static_cast<int>((children_.size() + static_cast<std::size_t>(cols) - 1) /
                                    static_cast<std::size_t>(cols));
  const float contentW = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
  const float contentH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  const int column = static_cast<int>(childAlignment) % 3;
  const int row = static_cast<int>(childAlignment) / 3;
  const float startX = padding.left + AlignOffset(innerW, contentW, column * 0.5f);
  const float startY = padding.top + AlignOffset(innerH, contentH, row * 0.5f);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    RectTransform& c = *children_[i];
    // Fills row by row from the top left: with 3 columns, child 4 lands in column 1 of row 1.
    const int cx = static_cast<int>(i) % cols;
    const int cy = static_cast<int>(i) / cols;
    c.anchorMin = c.anchorMax = {0.0f, 1.0f};
    c.sizeDelta = cellSize;
    const float left = startX + cx * (cellSize.x + spacing.x);
    const float top = startY + cy * (cellSize.y + spacing.y);
    c.anchoredPosition = {left + c.pivot.x * cellSize.x, -(top + (1.0f - c.pivot.y) * cellSize.y)};
  }
}

void ContentSizeFitter::Fit(RectTransform& self) const {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  // Width first: a wrapped text's preferred height depends on it.
  if (horizontalFit == FitMode::PreferredSize) self.SetSizeWithCurrentAnchors(0, PreferredLayoutSize(self).x);
  // Measured afresh instead of reusing the first result, which was taken at the old width.
  if (verticalFit == FitMode::PreferredSize) self.SetSizeWithCurrentAnchors(1, PreferredLayoutSize(self).y);
}

}  // namespace lurk
