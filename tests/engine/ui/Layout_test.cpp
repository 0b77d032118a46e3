#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace lurk {
namespace {

using testing::UIFixture;

TEST(CanvasTest, ScalesFromTheReferenceResolution) {
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  for (const Case& c : {Case{{1080, 1920}, 1.0f}, Case{{540, 960}, 0.5f}, Case{{2160, 3840}, 2.0f}}) {
    UIFixture f(c.screen);
    f.Frame();
    EXPECT_FLOAT_EQ(f.canvas->scaleFactor, c.scale) << c.screen.x;
    const UIRect r = f.canvas->GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(r.width, 1080.0f, 0.01f);
    EXPECT_NEAR(r.height, 1920.0f, 0.01f);
  }
}

TEST(RectTransformTest, AnchorsPivotAndStretchPlaceCornersOnScreen) {
  UIFixture f({540, 960});
  // Top-right corner element, 200 × 100, 20 units in from both edges.
  GameObject* badge = f.Element("Badge", {-20, -20}, {200, 100});
  auto* rt = badge->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {1, 1};
  rt->pivot = {1, 1};
  // A child filling its parent with 10 units of inset.
  GameObject* fill = f.Element("Fill", {0, 0}, {-20, -20}, badge);
  auto* frt = fill->GetComponent<RectTransform>();
  frt->anchorMin = {0, 0};
  frt->anchorMax = {1, 1};
  f.Frame();
  const auto c = rt->CanvasCorners();  // bottom-left, top-left, top-right, bottom-right (pixels)
  EXPECT_NEAR(c[2].x, 540 - 10, 0.01f);
  EXPECT_NEAR(c[2].y, 960 - 10, 0.01f);
  EXPECT_NEAR(c[0].x, 540 - 10 - 100, 0.01f);
  EXPECT_NEAR(c[0].y, 960 - 10 - 50, 0.01f);
  const auto fc = frt->CanvasCorners();
  EXPECT_NEAR(fc[0].x, c[0].x + 5, 0.01f);
  EXPECT_NEAR(fc[2].y, c[2].y - 5, 0.01f);
  // Local scale of the parent scales the child too.
  badge->transform().localScale = glm::vec3(2.0f);
  f.Frame();
  EXPECT_NEAR(frt->CanvasCorners()[2].x - frt->CanvasCorners()[0].x, 2 * 0.5f * 180, 0.01f);
}

TEST(LayoutGroupTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  UIFixture f({1080, 1920});
  GameObject* list = f.Element("List", {0, 0}, {400, 1000});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 20, 0};
  group->spacing = 5;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  GameObject* a = f.Element("A", {0, 0}, {50, 100}, list);
  GameObject* hidden = f.Element("Hidden", {0, 0}, {50, 300}, list);
  hidden->SetActive(false);
  GameObject* b = f.Element("B", {0, 0}, {50, 60}, list);
  f.Frame();
  f.Frame();  // children are arranged before they are placed; one pass is enough, two is safe
  const auto ca = a->GetComponent<RectTransform>()->CanvasCorners();
  const auto cb = b->GetComponent<RectTransform>()->CanvasCorners();
  // List top is at 960 + 500; A starts 20 below it, B 5 below A; inactive children take no room.
  EXPECT_NEAR(ca[1].y, 1460 - 20, 0.01f);
  EXPECT_NEAR(ca[0].y, 1460 - 120, 0.01f);
  EXPECT_NEAR(cb[1].y, 1460 - 125, 0.01f);
  EXPECT_NEAR(cb[0].y, 1460 - 185, 0.01f);
  // Widths stretched to the inner width.
  EXPECT_NEAR(ca[2].x - ca[0].x, 380, 0.01f);
  EXPECT_NEAR(ca[0].x, 540 - 200 + 10, 0.01f);
}

TEST(LayoutGroupTest, GridFillsRowsAndFitterGrowsToContent) {
  UIFixture f({1080, 1920});
  GameObject* grid = f.Element("Grid", {0, 0}, {330, 10});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  auto* fitter = grid->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) f.Element("Cell" + std::to_string(i), {0, 0}, {1, 1}, grid);
  f.Frame();
  // 3 columns fit into 330; 5 cells make 2 rows: 50 + 10 + 50.
  EXPECT_NEAR(grid->GetComponent<RectTransform>()->rect().height, 110, 0.01f);
  const auto c4 = grid->transform().GetChild(4)->gameObject().GetComponent<RectTransform>()->CanvasCorners();
  const auto c0 = grid->transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->CanvasCorners();
  EXPECT_NEAR(c4[0].x - c0[0].x, 110, 0.01f);  // second column
  EXPECT_NEAR(c0[0].y - c4[0].y, 60, 0.01f);   // second row
}

}  // namespace
}  // namespace lurk
