// The interface flow on the real main scene: the start-up's one-second minimum, the end-of-stage
// delays, the back key, and the loading screen's bar, label, failure and roll-back.
#include <gtest/gtest.h>

#include <memory>

#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPath.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UILoadGame.h"
#include "game/screens/UIMainScreen.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIManager.h"

namespace lurk {
namespace {

struct FlowScene {
  FlowScene() {
    Settings::Main().DeleteAll();
    DataManager::Reset();
    world = std::make_unique<World>();
    BuildMainScene(*world);
  }
  ~FlowScene() { world.reset(); }
  void Seconds(float s) {
    for (float t = 0; t < s - 1e-4f; t += 1.0f / 60.0f) world->Step();
  }
  // Steps until the state is `state` (at most `limit` seconds); the seconds it took.
  float Until(GameState state, float limit = 5.0f) {
    float t = 0;
    while (GameStateManager::CurrentState() != state && t < limit) {
      world->Step();
      t += 1.0f / 60.0f;
    }
    return t;
  }
  void Back() {
    TouchInput::Of(*world).PressKey(InputKey::Escape);
    world->Step();
    TouchInput::Of(*world).ReleaseKey(InputKey::Escape);
    world->Step();
  }
  std::unique_ptr<World> world;
};

TEST(GameFlow, StartUpWaitsOneWholeSecondThenShowsTheMainScreen) {
  LogCapture log;
  FlowScene s;
  // The data loads within a few frames; the main screen still waits for the whole second.
  s.Seconds(0.3f);
  EXPECT_NE(DataManager::UserData(), nullptr);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::None);
  const float t = 0.3f + s.Until(GameState::LoadMain);
  EXPECT_GE(t, 1.0f);
  EXPECT_LT(t, 1.1f);
  s.Until(GameState::Idle, 1.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
  EXPECT_EQ(GameUIManager::MainScreen()->Status(), UIAnimStatus::IsShow);
  EXPECT_TRUE(log.Contains("loadGameIn: 1s"));
  EXPECT_EQ(DataManager::UserData()->versionInstall, UIManager::BundleVersion());
  EXPECT_EQ(DataManager::UserData()->versionCurrent, UIManager::BundleVersion());
}

TEST(GameFlow, EndOfStageWaitsASecondAndOnlyIfTheStateStayed) {
  struct Case {
    GameState wait;
    GameState end;
    bool interrupt;  // a restart (Init) inside the delay
  };
  const Case cases[] = {{GameState::WaitGameOver, GameState::GameOver, false},
                        {GameState::WaitGameOver, GameState::GameOver, true},
                        {GameState::WaitComplete, GameState::Complete, false},
                        {GameState::WaitComplete, GameState::Complete, true}};
  for (const Case& c : cases) {
    FlowScene s;
    s.Until(GameState::Idle);
    DataManager::UserData()->rewardStep = 0;
    GameStateManager::SetCurrentState(c.wait);
    s.Seconds(0.9f);
    EXPECT_EQ(GameStateManager::CurrentState(), c.wait);
    if (c.interrupt) GameStateManager::SetCurrentState(GameState::Init);
    s.Seconds(0.2f);
    EXPECT_EQ(GameStateManager::CurrentState(), c.interrupt ? GameState::Init : c.end)
        << GameStateName(c.wait) << (c.interrupt ? " interrupted" : "");
  }
}

TEST(GameFlow, BackKeyFollowsTheScreenShown) {
  FlowScene s;
  s.Until(GameState::Idle);
  s.Seconds(0.5f);
  UIAnimation* popup = PopupMessage::instance->animation();
  // Main screen, no popup: the quit question.
  s.Back();
  s.Seconds(0.5f);
  ASSERT_EQ(popup->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(PopupMessage::instance->title->text(), "QUIT!?");
  // A popup shown: the key only closes it.
  s.Back();
  s.Seconds(0.5f);
  EXPECT_EQ(popup->Status(), UIAnimStatus::IsHide);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
  // Ready: nothing happens.
  GameStateManager::SetCurrentState(GameState::Ready);
  s.Back();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Ready);
  EXPECT_NE(popup->Status(), UIAnimStatus::IsAnimationShow);
}

// The back key in a shop leaves it for the main screen, as the shop's own back button does.
TEST(GameFlow, BackInAShopReturnsToTheMainScreen) {
  for (const char* button : {"Canvas/MainScreen/SkinButton", "Canvas/MainScreen/WeaponButton"}) {
    FlowScene s;
    s.Until(GameState::Idle);
    s.Seconds(0.5f);
    UIPath::Find(s.world->scene(), button)->GetComponent<Button>()->onClick.Invoke();
    s.Seconds(0.6f);
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::InShop) << button;
    s.Back();
    s.Seconds(0.6f);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle) << button;
    EXPECT_EQ(GameUIManager::MainScreen()->Status(), UIAnimStatus::IsShow) << button;
    EXPECT_EQ(GameUIManager::instance->popupSkin->Status(), UIAnimStatus::IsHide) << button;
    EXPECT_EQ(GameUIManager::instance->popupWeapon->Status(), UIAnimStatus::IsHide) << button;
  }
}

// The result screen's backdrop is up well before its win panel has come in; the back key waits
// for the screen itself, so a quick press cannot skip the payout.
TEST(GameFlow, BackOnTheResultScreenWaitsUntilTheResultIsShown) {
  FlowScene s;
  s.Until(GameState::Idle);
  UIGameOver* result = UIGameOver::instance;
  ASSERT_NE(result, nullptr);
  result->animWin->timeAnimationIn = 1.0f;
  GameStateManager::SetCurrentState(GameState::Complete);
  s.Seconds(0.5f);
  ASSERT_EQ(GameUIManager::GameOverScreen()->Status(), UIAnimStatus::IsShow);
  ASSERT_EQ(result->Status, UIAnimStatus::IsAnimationShow);
  s.Back();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Complete) << "back while the result is coming in";
  s.Seconds(1.0f);
  ASSERT_EQ(result->Status, UIAnimStatus::IsShow);
  s.Back();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
}

TEST(GameFlow, LoadingBarClimbsAPointPerFrameAndTheLabelStopsAt99) {
  FlowScene s;
  s.Until(GameState::Idle);
  UILoadGame::Init(true, nullptr);
  for (int i = 0; i < 99; ++i) UILoadGame::Process(0, 1, UILoadGame::kStep, "");
  EXPECT_EQ(UILoadGame::instance->percentLabel->text(), "99");
  for (int i = 0; i < 30; ++i) UILoadGame::Process(0, 1, UILoadGame::kStep, "");
  EXPECT_GT(UILoadGame::currentProcess, 1.2f);
  EXPECT_EQ(UILoadGame::instance->percentLabel->text(), "99");
  EXPECT_EQ(UILoadGame::instance->statusLabel->text(), UILoadGame::kDefaultStatus);
  // A download half done sits in the middle of its 10–70 % span.
  UILoadGame::Process(0.1f, 0.7f, 0.5f, "");
  EXPECT_NEAR(UILoadGame::currentProcess, 0.4f, 1e-6f);
  EXPECT_EQ(UILoadGame::instance->percentLabel->text(), "40");
  // Showing the panel again starts from 0.
  UILoadGame::Init(true, nullptr);
  EXPECT_EQ(UILoadGame::currentProcess, 0.0f);
  EXPECT_EQ(UILoadGame::instance->percentLabel->text(), "0");
}

TEST(GameFlow, AStageThatNeverGetsReadyRollsBackToTheMainScreen) {
  FlowScene s;
  // Without the stage controller no stage is ever built: the flow alone is under test.
  s.world->scene().Destroy(s.world->scene().Find("GameCoreManager"));
  s.Until(GameState::Idle);
  s.Seconds(0.5f);
  // Nothing in this scene builds stages: the game stays in Init.
  GameStateManager::LoadGame(true);
  s.Seconds(1.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Init);
  s.Seconds(14.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Init);
  EXPECT_GT(UILoadGame::currentProcess, 1.0f) << "the bar keeps climbing while it waits";
  s.Until(GameState::Idle, 3.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
  EXPECT_LE(UILoadGame::currentProcess, 0.0f);
  s.Seconds(0.5f);
  EXPECT_EQ(UILoadGame::instance->anim->Status(), UIAnimStatus::IsHide);
  EXPECT_EQ(GameUIManager::MainScreen()->Status(), UIAnimStatus::IsShow);
}

TEST(GameFlow, FallingBackToIdleWhileFillingRollsBackFromTheCurrentValue) {
  FlowScene s;
  s.Until(GameState::Idle);
  s.Seconds(0.5f);
  GameStateManager::LoadGame(true);
  s.Seconds(0.5f);
  const float before = UILoadGame::currentProcess;
  ASSERT_GT(before, 0.1f);
  GameStateManager::Idle(nullptr, true);
  s.world->Step();
  s.world->Step();
  // One frame of roll-back: a tenth of what was left (or a point) less, never a jump to 0.
  EXPECT_LT(UILoadGame::currentProcess, before);
  EXPECT_GT(UILoadGame::currentProcess, before * 0.8f);
  s.Seconds(1.5f);
  EXPECT_LE(UILoadGame::currentProcess, 0.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
}

}  // namespace
}  // namespace lurk
