// The pass keeps an element's matrix while nothing it hangs on changed: after any change the
// screen must be exactly what a first pass over the same interface gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace lurk {
namespace {

using testing::UIFixture;

// A screen panel with a row of three buttons (a layout group), a label sized to its text, a
// nested badge, and a world-space canvas (a crew member's HUD) with a bar.
struct Screen {
  // Building is repeatable: two fixtures given the same constructor hold matching elements, which
  // lets a kept screen be compared with a fresh one.
  explicit Screen(UIFixture& f) {
    panel = f.Element("Panel", {20, 40}, {400, 300});
    row = f.Element("Row", {0, -80}, {380, 100}, panel);
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childControlWidth = true;
    for (int i = 0; i < 3; ++i)
      buttons.push_back(f.Element("Button" + std::to_string(i), {0, 0}, {90, 80}, row));
    label = f.Element("Label", {0, 60}, {10, 40}, panel);
    label->AddComponent<Text>()->SetText("READY");
    label->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    badge = f.Element("Badge", {30, 10}, {40, 40}, buttons[1]);
    hud = f.world->scene().CreateGameObject("Hud");
    // At this scale the 120 × 40 canvas measures 1.2 × 0.4 units in the world.
    hud->transform().localPosition = {1, 2, 3};
    hud->transform().localScale = glm::vec3(0.01f);
    hud->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    hud->GetComponent<RectTransform>()->sizeDelta = {120, 40};
    bar = f.Element("Bar", {0, 0}, {100, 10}, hud);
  }
  // The order is fixed, and ExpectSameScreen pairs elements of two screens by index. An element
  // added to the screen is compared only if it is listed here too.
  std::vector<GameObject*> All() const {
    std::vector<GameObject*> all = {panel, row, label, badge, hud, bar};
    all.insert(all.end(), buttons.begin(), buttons.end());
    return all;
  }
  GameObject *panel, *row, *label, *badge, *hud, *bar;
  std::vector<GameObject*> buttons;
};

// Compares two screens in three ways: matrices of active elements, visibility of all listed
// elements, and what a raycast hits. The matrices are compared exactly, because a kept matrix
// should equal a recomputed one.
void ExpectSameScreen(UIFixture& kept, const Screen& a, UIFixture& fresh, const Screen& b, const char* what) {
  const auto as = a.All(), bs = b.All();
  for (std::size_t i = 0; i < as.size(); ++i) {
    const RectTransform* ra = as[i]->GetComponent<RectTransform>();
    const RectTransform* rb = bs[i]->GetComponent<RectTransform>();
    // A hidden element keeps whatever it had: only what shows is compared.
    if (as[i]->activeInHierarchy()) {
      EXPECT_EQ(ra->canvasMatrix, rb->canvasMatrix) << what << ": " << as[i]->name;
    }
    EXPECT_EQ(kept.ui->IsVisible(*as[i]), fresh.ui->IsVisible(*bs[i])) << what << ": " << as[i]->name;
  }
  // Probes 15 × 24 = 360 points over a 540 × 960 area. The objects belong to different worlds, so
  // hits are matched by name, with an empty name for a miss.
  for (float x = 0; x < 540; x += 37)
    for (float y = 0; y < 960; y += 41) {
      const GameObject* ha = kept.ui->Raycast({x, y});
      const GameObject* hb = fresh.ui->Raycast({x, y});
      ASSERT_EQ(ha == nullptr ? "" : ha->name, hb == nullptr ? "" : hb->name)
          << what << " at " << x << "," << y;
    }
}

// Each change is applied twice: to a screen that has already been laid out and so holds kept
// matrices, and to a new one before its first pass. Any difference between them means a kept
// matrix survived a change that should have replaced it.
TEST(IncrementalLayoutTest, AfterEveryKindOfChangeTheScreenIsWhatAFirstPassGives) {
  struct Case {
    const char* what;
    std::function<void(UIFixture&, Screen&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing", [](UIFixture&, Screen&) {}},
      {"a leaf moves",
       [](UIFixture&, Screen& s) { s.badge->GetComponent<RectTransform>()->anchoredPosition.x += 7; }},
      {"a parent grows",
       [](UIFixture&, Screen& s) {
         s.panel->GetComponent<RectTransform>()->sizeDelta = {500, 340};
       }},
      {"anchors",
       [](UIFixture&, Screen& s) {
         s.panel->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0.5f});
       }},
      {"pivot",
       [](UIFixture&, Screen& s) {
         s.row->GetComponent<RectTransform>()->pivot = {0, 1};
       }},
      {"scale",
       [](UIFixture&, Screen& s) {
         s.buttons[1]->transform().localScale = {1.2f, 1.2f, 1};
       }},
      {"rotation",
       [](UIFixture&, Screen& s) {
         s.buttons[2]->transform().localRotation = QuatFromEulerDegrees({0, 0, 30});
       }},
      {"a button hides (the row closes up)", [](UIFixture&, Screen& s) { s.buttons[0]->SetActive(false); }},
      {"the row's order", [](UIFixture&, Screen& s) { s.buttons[2]->transform().SetAsFirstSibling(); }},
      {"a longer text",
       [](UIFixture&, Screen& s) { s.label->GetComponent<Text>()->SetText("READY, STEADY, GO"); }},
      {"the screen size",
       [](UIFixture& f, Screen&) {
         f.ui->SetScreenSize({1080, 2340});
       }},
      {"moved to another parent",
       [](UIFixture&, Screen& s) { s.badge->transform().SetParent(&s.panel->transform(), false); }},
      {"the HUD walks and turns",
       [](UIFixture&, Screen& s) {
         s.hud->transform().localPosition.x += 0.5f;
         s.hud->transform().localRotation = QuatFromEulerDegrees({0, 45, 0});
       }},
      {"depth inside the HUD", [](UIFixture&, Screen& s) { s.bar->transform().localPosition.z = 0.2f; }},
      {"the HUD walks on while its bar grows",
       [](UIFixture& f, Screen& s) {
         // The refresh in between makes the first walk a pure move. The second walk then falls
         // into the same pass as the bar's new size, so moving the HUD must not hide that the bar
         // needs laying out.
         s.hud->transform().localPosition.x += 0.5f;
         f.ui->Refresh();
         s.hud->transform().localPosition.z -= 0.25f;
         s.bar->GetComponent<RectTransform>()->sizeDelta.x = 60;
       }},
      {"the HUD walks while its bar is hidden, then the bar shows",
       [](UIFixture& f, Screen& s) {
         // The HUD moves in a pass that sees the bar hidden. When the bar returns, nothing about
         // it has changed except its visibility, yet its old matrix belongs to the HUD's earlier
         // place.
         s.bar->SetActive(false);
         f.ui->Refresh();
         s.hud->transform().localPosition.x -= 0.75f;
         f.ui->Refresh();
         s.bar->SetActive(true);
       }},
      {"a canvas is put under another canvas (that one draws it)",
       [](UIFixture&, Screen& s) { s.hud->transform().SetParent(&s.panel->transform(), false); }},
  };
  for (const Case& c : cases) {
    UIFixture kept;
    Screen a(kept);
    // Lets the layout group and the fitted label settle, so that the count taken next can be
    // expected to stand still.
    for (int i = 0; i < 3; ++i) kept.ui->Refresh();
    const std::int64_t before = kept.ui->layoutCount();
    kept.ui->Refresh();
    EXPECT_EQ(kept.ui->layoutCount(), before) << "nothing changed, nothing is laid out again";
    c.change(kept, a);
    kept.ui->Refresh();
    kept.ui->Refresh();  // a group arranges in one pass what its children show in the next

    UIFixture fresh;
    Screen b(fresh);
    // For most cases this comes before the first pass. The two HUD cases that refresh inside their
    // change give this screen passes midway as well.
    c.change(fresh, b);
    fresh.ui->Refresh();
    fresh.ui->Refresh();
    ExpectSameScreen(kept, a, fresh, b, c.what);
  }
}

// The other test shows that enough is recomputed; this one shows that no more is. Counts are
// compared as differences, with the starting value taken anew before each change.
TEST(IncrementalLayoutTest, OnlyWhatAChangeReachesIsLaidOutAgain) {
  UIFixture f;
  Screen s(f);
  f.ui->Refresh();
  f.ui->Refresh();
  std::int64_t before = f.ui->layoutCount();
  // The badge sits inside a button, not directly in the row, so its move gives the layout group
  // nothing to rearrange.
  s.badge->GetComponent<RectTransform>()->anchoredPosition.y += 3;
  f.ui->Refresh();
  EXPECT_EQ(f.ui->layoutCount() - before, 1) << "the badge alone";
  before = f.ui->layoutCount();
  // Everything inside hangs on the panel's matrix: the row, its three buttons, the label and the
  // badge make six, and the panel itself seven.
  s.panel->GetComponent<RectTransform>()->anchoredPosition.y += 3;
  f.ui->Refresh();
  EXPECT_EQ(f.ui->layoutCount() - before, 7) << "the panel and the six elements inside it";
  before = f.ui->layoutCount();
  const std::int64_t moves = f.ui->moveCount();
  // Moving a world-space canvas is counted as one move and no layout.
  s.hud->transform().localPosition.x += 1;
  f.ui->Refresh();
  EXPECT_EQ(f.ui->layoutCount() - before, 0) << "a HUD that only walked carries its bar along";
  EXPECT_EQ(f.ui->moveCount() - moves, 1);
  before = f.ui->layoutCount();
  // A new size, unlike a new place, can shift what is anchored to it, so here the bar is laid out
  // again along with the HUD.
  s.hud->GetComponent<RectTransform>()->sizeDelta.x += 10;
  f.ui->Refresh();
  EXPECT_EQ(f.ui->layoutCount() - before, 2) << "the HUD and its bar";
}

}  // namespace
}  // namespace lurk
