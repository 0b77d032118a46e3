/*
 * Feeds pointer presses, moves and releases into a stepped UI world and checks how buttons, scroll
 * views, toggles and sliders respond, then covers path lookup and visibility. Much of it builds on
 * ButtonScene, which puts one button on a panel and counts its clicks. Positions are mostly canvas
 * units from the screen centre that Screen turns into pixels; the world-space case projects them
 * through a camera instead. A press and its release carry the same pointer number, and in the
 * pointer cases Frame steps the world between the input and the checks.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPath.h"

namespace lurk {
namespace {

using testing::UIFixture;

struct ButtonScene : UIFixture {
  ButtonScene() : UIFixture({1080, 1920}) {
    panel = Element("Panel", {0, 0}, {600, 600});
    buttonObject = Element("PlayButton", {0, 0}, {200, 100}, panel);
    button = buttonObject->AddComponent<Button>();
    // The listener captures this, so the scene must stay where it was built; moving it would leave
    // the callback pointing at the old object.
    button->onClick.AddListener([this] { ++clicks; });
    Frame();
  }
  // Press and release share one point and pointer 1, so a click that fails to arrive cannot be
  // blamed on a drag or on a release elsewhere.
  void Tap(glm::vec2 at) {
    ui->PointerDown(1, at);
    ui->PointerUp(1, at);
    Frame();
  }
  GameObject* panel;
  GameObject* buttonObject;
  Button* button;
  int clicks = 0;
};

TEST(PointerTest, ClickReachesTheTopmostTargetOnlyWhenUsable) {
  ButtonScene s;
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(s.clicks, 1);
  // The panel reaches 300 units from the centre and the button only 100 sideways, so x = 250 falls
  // between the two edges.
  s.Tap(s.Screen({250, 0}));  // on the panel, off the button
  EXPECT_EQ(s.clicks, 1);

  s.button->interactable = false;
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(s.clicks, 1);
  s.button->interactable = true;

  // The group sits on the parent while the button's own flag is back to true, so a refusal here
  // comes from the panel above it.
  auto* group = s.panel->AddComponent<CanvasGroup>();
  group->interactable = false;
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(s.clicks, 1);
  group->interactable = true;

  // Something drawn above the button takes the hit...
  GameObject* cover = s.Element("Cover", {0, 0}, {1080, 1920});
  // Cover was given no parent, so it is a sibling of Panel directly under the canvas, added after
  // it.
  s.Frame();
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(s.clicks, 1);
  // ...unless its group lets raycasts through.
  cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  s.Frame();
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(s.clicks, 2);
  // Taking that group away makes the cover block again; taking its picture away, not.
  s.world->scene().Destroy(cover->GetComponent<CanvasGroup>());
  s.Frame();
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(s.clicks, 2);
  // The cover object and its rectangle stay; losing the Image alone lets the tap through to the
  // button.
  s.world->scene().Destroy(cover->GetComponent<Image>());
  s.Frame();
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(s.clicks, 3);
}

TEST(PointerTest, ReleasingElsewhereOrDraggingAScrollViewCancelsTheClick) {
  ButtonScene s;
  s.ui->PointerDown(1, s.Screen({0, 0}));
  s.ui->PointerUp(1, s.Screen({400, 400}));
  s.Frame();
  EXPECT_EQ(s.clicks, 0);
  // The pressed tint shows while held.
  s.ui->PointerDown(1, s.Screen({0, 0}));
  s.Frame();
  EXPECT_TRUE(s.button->isPressed());
  EXPECT_LT(s.buttonObject->GetComponent<Image>()->stateTint.r, 1.0f);
  s.ui->PointerUp(1, s.Screen({0, 0}));
  s.Frame();
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.buttonObject->GetComponent<Image>()->stateTint.r, 1.0f);

  // The release at y = 30 is still within the button's original half height of 50, so it is the
  // drag, not the release point, that keeps the count at 1.
  auto* scroll = s.panel->AddComponent<ScrollRect>();
  scroll->content = s.buttonObject->GetComponent<RectTransform>();
  scroll->inertia = false;
  s.ui->PointerDown(1, s.Screen({0, 0}));
  s.ui->PointerMove(1, s.Screen({0, 30}));
  s.ui->PointerUp(1, s.Screen({0, 30}));
  s.Frame();
  EXPECT_EQ(s.clicks, 1);
  EXPECT_FALSE(s.button->isPressed());
}

// Every press of every button gives the click feedback first, once; a button that is turned off
// gives none, and one with its feedback off only runs its listeners.
TEST(PointerTest, PressesGiveTheClickFeedbackBeforeTheListeners) {
  ButtonScene s;
  std::vector<std::string> heard;
  // The feedback hook is static and holds a reference to heard, so it has to be cleared before
  // this test returns, or later taps would write to a dead vector.
  Button::SetFeedback([&heard](Button& b) { heard.push_back("click " + b.gameObject()->name); });
  s.button->onClick.AddListener([&heard] { heard.push_back("listener"); });
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(heard, (std::vector<std::string>{"click PlayButton", "listener"}));
  s.button->interactable = false;
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(heard.size(), 2u);
  s.button->interactable = true;
  s.button->clickFeedback = false;
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(heard, (std::vector<std::string>{"click PlayButton", "listener", "listener"}));
  Button::SetFeedback(nullptr);
  s.button->clickFeedback = true;
  // With no hook set, a button that wants feedback still runs its listeners. Taps one, three and
  // four counted and the disabled second did not, hence 3.
  s.Tap(s.Screen({0, 0}));
  EXPECT_EQ(s.clicks, 3);
}

TEST(PointerTest, FingersOfTheTouchLayerPressButtons) {
  ButtonScene s;
  TouchInput& input = TouchInput::Of(*s.world);
  input.BeginFinger(7, s.Screen({10, 10}));
  s.Frame();
  EXPECT_TRUE(s.button->isPressed());
  // The slide from x = 10 to 20 stays inside the button, so finger 7 keeps its press and the
  // release still clicks.
  input.MoveFinger(7, s.Screen({20, 10}));
  s.Frame();
  input.EndFinger(7, s.Screen({20, 10}));
  s.Frame();
  EXPECT_EQ(s.clicks, 1);
  EXPECT_FALSE(s.button->isPressed());
}

TEST(PointerTest, WorldSpaceButtonsAreHitThroughTheMainCamera) {
  UIFixture f({540, 960});
  GameObject* cam = f.world->scene().CreateGameObject("Camera");
  cam->transform().localPosition = {0, 10, -6};
  cam->transform().LookAt({0, 0, 0});
  auto* camera = cam->AddComponent<Camera>();
  GameObject* hud = f.world->scene().CreateGameObject("Hud");
  hud->transform().localPosition = {1, 1.5f, 0};
  // A scale of 0.01 turns the 100-unit canvas into one world unit, so it spans x from 0.5 to 1.5
  // and the later point at x = 2 misses it.
  hud->transform().localScale = glm::vec3(0.01f);
  hud->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  // The RectTransform is fetched without having been added here, so adding the Canvas has to
  // supply it.
  hud->GetComponent<RectTransform>()->sizeDelta = {100, 100};
  GameObject* attack = f.world->scene().CreateGameObject("Attack", &hud->transform());
  attack->AddComponent<RectTransform>()->Stretch();
  attack->AddComponent<Image>();
  int clicks = 0;
  attack->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  f.Frame();
  const glm::vec2 at(camera->WorldToScreenPoint({1, 1.5f, 0}, f.ui->screenSize()));
  f.ui->PointerDown(1, at);
  f.ui->PointerUp(1, at);
  f.Frame();
  EXPECT_EQ(clicks, 1);
  const glm::vec2 beside(camera->WorldToScreenPoint({2, 1.5f, 0}, f.ui->screenSize()));
  f.ui->PointerDown(1, beside);
  f.ui->PointerUp(1, beside);
  f.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST(PointerTest, ListenersAreAddedRemovedAndReplaced) {
  Button b;
  int a = 0, c = 0, d = 0;
  const auto ida = b.onClick.AddListener([&] { ++a; });
  b.onClick.AddListener([&] { ++c; });
  b.onClick.Invoke();
  EXPECT_TRUE(b.onClick.RemoveListener(ida));
  EXPECT_FALSE(b.onClick.RemoveListener(ida));
  // The first listener is gone by now, so a stays at 1 while c reaches 2. SetListener then drops
  // the second one too, and the third call raises only d.
  b.onClick.Invoke();
  b.onClick.SetListener([&] { ++d; });
  b.onClick.Invoke();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(d, 1);
}

TEST(PointerTest, ToggleFlipsAndSliderFollowsThePointer) {
  UIFixture f({1080, 1920});
  GameObject* t = f.Element("Sound", {0, 300}, {100, 100});
  auto* toggle = t->AddComponent<Toggle>();
  GameObject* check = f.Element("Check", {0, 0}, {80, 80}, t);
  toggle->graphic = check->GetComponent<Image>();
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  GameObject* s = f.Element("Volume", {0, -300}, {400, 40});
  auto* slider = s->AddComponent<Slider>();
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  f.Frame();
  // The toggle starts on, so this click turns it off, reports false once and deactivates the check
  // mark set as its graphic.
  f.ui->PointerDown(1, f.Screen({0, 300}));
  f.ui->PointerUp(1, f.Screen({0, 300}));
  f.Frame();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->activeSelf());
  EXPECT_EQ(seen, std::vector<bool>{false});
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(seen.size(), 1u);

  // 0.27 × 400 is 108 units from the left end at -200, which is 2.7 on a scale of 10 and becomes 3
  // with whole numbers.
  f.ui->PointerDown(2, f.Screen({-200 + 0.27f * 400, -300}));
  f.Frame();
  EXPECT_EQ(slider->value(), 3.0f);
  f.ui->PointerMove(2, f.Screen({500, -300}));  // beyond the end: clamped
  f.ui->PointerUp(2, f.Screen({500, -300}));
  f.Frame();
  EXPECT_EQ(slider->value(), 10.0f);
}

TEST(UIPathTest, FindsByPathAndTellsVisibility) {
  ButtonScene s;
  GameObject* found = UIPath::Find(s.world->scene(), "Canvas/Panel/PlayButton");
  ASSERT_EQ(found, s.buttonObject);
  EXPECT_EQ(UIPath::Find(s.world->scene(), "Canvas/Panel/Nope"), nullptr);
  EXPECT_EQ(UIPath::Find(s.world->scene(), ""), nullptr);
  EXPECT_TRUE(s.ui->IsVisible(*found));
  s.panel->AddComponent<CanvasGroup>()->alpha = 0.0f;
  s.Frame();
  EXPECT_FALSE(s.ui->IsVisible(*found));
  // Alpha goes back to 1 before the panel is switched off, so only the inactive parent can hide
  // the button in the next check.
  s.panel->GetComponent<CanvasGroup>()->alpha = 1.0f;
  s.panel->SetActive(false);
  s.Frame();
  EXPECT_EQ(UIPath::Find(s.world->scene(), "Canvas/Panel/PlayButton"), s.buttonObject);  // inactive too
  EXPECT_FALSE(s.ui->IsVisible(*found));
  s.panel->SetActive(true);
  s.buttonObject->GetComponent<RectTransform>()->anchoredPosition = {5000, 0};  // off screen
  s.Frame();
  EXPECT_FALSE(s.ui->IsVisible(*found));
}

}  // namespace
}  // namespace lurk
