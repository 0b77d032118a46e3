/*
 * Checks the show and hide state machine of UI panels, the cascade from a parent to its children,
 * and the free-standing number and scale effects. Panels begin hidden after their first step; Show
 * and Hide then move them through the animating states as the test world runs, and callbacks
 * record what finished and in which order. Times are chosen to land just before or just after an
 * expected moment, so changing a duration means changing the run lengths with it.
 */
#include "game/ui/UIAnimation.h"

#include <gtest/gtest.h>

#include "UIWorld.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace lurk {
namespace {

using testing::UIWorld;
using Nav = UIAnimation::NavigationType;
using Type = UIAnimation::Type;
using Pos = UIAnimation::MovePosition;

// Gives a panel slides in both directions, with separate edges to enter from and to leave by.
UIAnimation* Slider(UIWorld& u, const std::string& name, Nav nav, Pos from, Pos to) {
  UIAnimation* a = u.Panel(name, nav);
  a->animationIn = Type::SlideIn;
  a->animationOut = Type::SlideOut;
  a->startPos = from;
  a->endPos = to;
  return a;
}

TEST(UIAnimationTest, ShowWhileAnotherScreenSlidesInIsDroppedForGood) {
  UIWorld u;
  UIAnimation* a = Slider(u, "A", Nav::Screen, Pos::LeftScreenEdge, Pos::RightScreenEdge);
  UIAnimation* b = Slider(u, "B", Nav::Screen, Pos::LeftScreenEdge, Pos::RightScreenEdge);
  u.Step();
  EXPECT_FALSE(a->gameObject()->activeSelf()) << "hidden at start";
  int aDone = 0, bStart = 0, bDone = 0;
  a->Show(
      nullptr, [&] { ++aDone; }, false);
  u.Step();
  EXPECT_EQ(a->Status(), UIAnimStatus::IsAnimationShow);
  // The call comes while A is still sliding in. B is a screen too, so it is dropped and not
  // queued: even a second later neither of its callbacks has run.
  b->Show([&] { ++bStart; }, [&] { ++bDone; }, false);
  u.Run(1.0f);
  EXPECT_EQ(aDone, 1);
  EXPECT_EQ(a->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(bStart + bDone, 0);
  EXPECT_EQ(b->Status(), UIAnimStatus::IsHide);
}

TEST(UIAnimationTest, PanelCreatedInactiveIsNotHiddenByItsOwnStartWhileShowing) {
  UIWorld u;
  UIAnimation* a = u.Panel("A", Nav::Popup);
  // Switched off before its first step, the panel starts only when Show activates it, and that
  // late start must not hide it again.
  a->gameObject()->SetActive(false);
  u.Step();
  a->Show();
  u.Run(0.5f);
  EXPECT_EQ(a->Status(), UIAnimStatus::IsShow);
  EXPECT_TRUE(a->gameObject()->activeSelf());
}

TEST(UIAnimationTest, ShowingShownOrHidingHiddenCallsNothing) {
  UIWorld u;
  UIAnimation* a = u.Panel("A", Nav::Popup);
  u.Step();
  int calls = 0;
  a->Hide([&] { ++calls; });
  u.Run(0.5f);
  EXPECT_EQ(calls, 0);
  a->Show();
  u.Run(0.5f);
  ASSERT_EQ(a->Status(), UIAnimStatus::IsShow);
  // The panel is already shown, so neither the start nor the completed callback may run, just as
  // for the hide of a hidden panel above.
  a->Show([&] { ++calls; }, [&] { ++calls; }, false);
  u.Run(0.5f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(a->Status(), UIAnimStatus::IsShow);
}

TEST(UIAnimationTest, HideWaitsForARunningShowThenSlidesOut) {
  UIWorld u;
  UIAnimation* a = Slider(u, "A", Nav::Screen, Pos::LeftScreenEdge, Pos::RightScreenEdge);
  u.Step();
  std::vector<std::string> order;
  a->Show(
      nullptr, [&] { order.push_back("shown"); }, false);
  // Asked for before the show has run at all, so it has to wait; one step later the panel is still
  // animating in.
  a->Hide([&] { order.push_back("hidden"); });
  u.Step();
  EXPECT_EQ(a->Status(), UIAnimStatus::IsAnimationShow);
  u.Run(1.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"shown", "hidden"}));
  EXPECT_EQ(a->Status(), UIAnimStatus::IsHide);
  EXPECT_FALSE(a->gameObject()->activeSelf()) << "switched off at the end of a hide";
  // It left to the right edge.
  EXPECT_GT(a->GetRectTransform()->anchoredPosition.x, 540.0f);
}

TEST(UIAnimationTest, PlaybackEntersFromTheSideItLeavesTo) {
  UIWorld u;
  UIAnimation* a = Slider(u, "A", Nav::Screen, Pos::LeftScreenEdge, Pos::RightScreenEdge);
  u.Step();
  const glm::vec2 right = a->GetPosition(Pos::RightScreenEdge);
  // Both edges put the panel fully outside the canvas: 540 + 300 = 840 to the right and 960 + 200
  // = 1160 at the top.
  EXPECT_FLOAT_EQ(right.x, 540.0f + 300.0f);  // half the canvas plus the panel's width × pivot
  EXPECT_FLOAT_EQ(a->GetPosition(Pos::TopScreenEdge).y, 960.0f + 200.0f);
  // With playback on, the panel comes in from its end side, the right, so x is still positive
  // after the first short step.
  a->Show(true);
  u.Step(0.01f);
  EXPECT_GT(a->GetRectTransform()->anchoredPosition.x, 0.0f);
  u.Run(0.5f);
  EXPECT_NEAR(a->GetRectTransform()->anchoredPosition.x, 0.0f, 1e-3f);
  a->Show(false);  // shown: nothing
  UIAnimation* b = Slider(u, "B", Nav::Popup, Pos::LeftScreenEdge, Pos::RightScreenEdge);
  u.Step();
  // Without playback it enters from its start side, the left, so x is negative.
  b->Show(false);
  u.Step(0.01f);
  EXPECT_LT(b->GetRectTransform()->anchoredPosition.x, 0.0f);
}

TEST(UIAnimationTest, CascadeCompletesWhenTheLastChildFinishes) {
  UIWorld u;
  UIAnimation* parent = u.Panel("Parent", Nav::Screen);
  parent->timeAnimationIn = 0.1f;
  // The middle child is the slowest on purpose: the parent completes when the last child in order
  // finishes, not the last in time.
  const float times[] = {0.1f, 0.6f, 0.2f};
  std::vector<UIAnimation*> children;
  for (int i = 0; i < 3; ++i) {
    UIAnimation* c = u.Panel("Child" + std::to_string(i), Nav::None, parent->gameObject());
    c->timeAnimationIn = times[i];
    children.push_back(c);
  }
  UIAnimation* loner = u.Panel("Loner", Nav::None, parent->gameObject());
  loner->dontPlayWithParent = true;
  u.Step();
  int shown = 0;
  parent->Show(
      nullptr, [&] { ++shown; }, false);
  // Room for the parent's 0.1 s and then the 0.2 s of the last child. The middle child needs 0.6 s
  // and is still fading, and its status stays IsHide until it is done.
  u.Run(0.1f + 0.25f);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(parent->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(children[2]->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(children[1]->Status(), UIAnimStatus::IsHide) << "the slow middle child is still fading in";
  EXPECT_LT(children[1]->GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_FALSE(loner->gameObject()->activeSelf());
  // Brings the total to 0.85 s, past the 0.1 + 0.6 s that the middle child needs.
  u.Run(0.5f);
  EXPECT_EQ(children[1]->Status(), UIAnimStatus::IsShow);
}

TEST(UIAnimationTest, OneShotHideCallbackRunsOnce) {
  UIWorld u;
  UIAnimation* a = u.Panel("A", Nav::Popup);
  u.Step();
  int hides = 0;
  int events = 0;
  // A lasting listener, to set against the one-shot callback passed to Show.
  a->m_HideCompletedEvent.Add([&] { ++events; });
  a->Show(
      nullptr, nullptr, [&] { ++hides; }, false);
  u.Run(0.5f);
  a->Hide();
  u.Run(0.5f);
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(static_cast<bool>(a->onHideCompleted));
  // Shown again by the cascade-free Play and hidden: the one-shot is gone, the event stays.
  a->SetStatus(UIAnimStatus::IsShow);
  a->gameObject()->SetActive(true);
  a->Hide();
  u.Run(0.5f);
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(events, 2);
}

TEST(UIAnimationTest, NoneAnimationWarnsAndStaysAnimating) {
  UIWorld u;
  UIAnimation* a = u.Panel("A", Nav::None);
  // With no animation type nothing ever finishes the show, so the status stays at animating and a
  // warning is logged.
  a->animationIn = Type::None;
  u.Step();
  LogCapture log;
  a->Show();
  u.Run(0.5f);
  EXPECT_TRUE(log.Contains("[UIAnimaion] ParentPosition not implemented!"));
  EXPECT_EQ(a->Status(), UIAnimStatus::IsAnimationShow);
}

TEST(UIAnimationTest, NumberCountsOverItsClampedDuration) {
  struct Case {
    int from, to;
    float seconds;
  };
  // At 0.01 s per unit, 10 gives 0.1 s, raised to 0.25; 1000 gives 10 s, cut to 1.5; 50 gives 0.5
  // s and stays. The length follows the target and not the distance, so 990 to 1000 also takes 1.5
  // s.
  for (const Case& c : {Case{0, 10, 0.25f}, Case{0, 1000, 1.5f}, Case{990, 1000, 1.5f}, Case{0, 50, 0.5f}}) {
    EXPECT_FLOAT_EQ(UIAnimation::NumberDuration(c.to, 0.01f), c.seconds);
    UIWorld u;
    GameObject* go = u.world->scene().CreateGameObject("Score", &u.root->transform());
    auto* text = go->AddComponent<Text>();
    bool done = false;
    UIAnimation::DoNumber(text, c.from, c.to, "{0}", [&] { done = true; });
    EXPECT_EQ(text->text(), std::to_string(c.from));
    // Stops 0.02 s before the end; the next run of 0.04 s then crosses it.
    u.Run(c.seconds - 0.02f, 0.005f);
    EXPECT_FALSE(done) << c.to;
    u.Run(0.04f, 0.005f);
    EXPECT_TRUE(done) << c.to;
    EXPECT_EQ(text->text(), std::to_string(c.to));
  }
}

TEST(UIAnimationTest, ScalePunchGrowsAfterItsDelayAndShrinksBack) {
  UIWorld u;
  GameObject* go = u.world->scene().CreateGameObject("Star", &u.root->transform());
  Transform* t = &go->transform();
  // Delay 0.025 s, growth 0.0875 s and shrinking 0.1625 s, which add up to the 0.25 s asked for
  // after the delay. The runs below stop at 0.02, 0.1125, 0.27 and 0.28 s: still waiting, at the
  // peak, almost back, and done at 0.275.
  UIAnimation::DoScale(t, 1.5f, 0.25f, 0.025f, true);
  u.Run(0.02f, 0.001f);
  EXPECT_FLOAT_EQ(t->localScale.x, 1.0f);
  u.Run(0.025f + 0.0875f - 0.02f, 0.001f);
  EXPECT_NEAR(t->localScale.x, 1.5f, 0.02f);
  u.Run(0.1625f - 0.005f, 0.001f);
  EXPECT_GT(t->localScale.x, 1.0f);
  u.Run(0.01f, 0.001f);
  EXPECT_FLOAT_EQ(t->localScale.x, 1.0f);
  LogCapture log;
  // A null target is reported in the log instead of being animated.
  UIAnimation::DoScale(nullptr, 1.5f, 0.25f, 0, true);
  EXPECT_TRUE(log.Contains("[UIAnimation] DoScale:"));
}

}  // namespace
}  // namespace lurk
