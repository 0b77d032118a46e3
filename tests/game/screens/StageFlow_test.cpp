// The interface flow on the real main scene: the free coins that a failed video does not pay; the back key
// while the stage gets ready, during play, while paused and while the stage is being lost; and the loading
// bar fed by a download's progress; the next stage after a win; the fifth win with nothing left to offer.
#include <gtest/gtest.h>

#include <memory>

#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EventID.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/FileExtend.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/PopupReward.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UILoadGame.h"
#include "game/screens/UIMainScreen.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIManager.h"

namespace lurk {
namespace {

struct StageScene {
  StageScene() {
    Settings::Main().DeleteAll();
    DataManager::Reset();
    world = std::make_unique<World>();
    BuildMainScene(*world);
  }
  ~StageScene() { world.reset(); }
  void Seconds(float s) {
    for (float t = 0; t < s - 1e-4f; t += 1.0f / 60.0f) world->Step();
  }
  bool Until(GameState state, float limit = 5.0f) {
    for (float t = 0; GameStateManager::CurrentState() != state && t < limit; t += 1.0f / 60.0f)
      world->Step();
    return GameStateManager::CurrentState() == state;
  }
  // One press of the back key, then its release.
  void Back() {
    TouchInput::Of(*world).PressKey(InputKey::Escape);
    world->Step();
    TouchInput::Of(*world).ReleaseKey(InputKey::Escape);
    world->Step();
  }
  static bool AnyPanelMoving() {
    for (const auto* list : {&UIManager::listScreen.value(), &UIManager::listPopup.value()}) {
      for (const Ref<UIAnimation>& panel : *list) {
        if (panel && panel->IsAnimation()) return true;
      }
    }
    return false;
  }
  std::unique_ptr<World> world;
};

// During Ready the in-game screen is already up but the stage is neither playing nor paused: the
// key does nothing. In play it pauses, paused it resumes, and once the stage is being lost it is
// ignored altogether.
TEST(StageFlow, TheBackKeyOnTheInGameScreenFollowsTheState) {
  StageScene s;
  ASSERT_TRUE(s.Until(GameState::Idle));
  s.Seconds(0.5f);
  GameStateManager::LoadGame(false);
  ASSERT_TRUE(s.Until(GameState::Ready, 15.0f));
  UIAnimation* inGame = GameUIManager::instance->inGameScreen;
  ASSERT_NE(inGame, nullptr);
  // The moment the in-game screen has come in and nothing else moves, still in Ready.
  for (int frame = 0; frame < 600 && GameStateManager::CurrentState() == GameState::Ready; ++frame) {
    if (inGame->Status() == UIAnimStatus::IsShow && !StageScene::AnyPanelMoving()) break;
    s.world->Step();
  }
  ASSERT_EQ(GameStateManager::CurrentState(), GameState::Ready) << "play started before the screen was in";
  ASSERT_EQ(inGame->Status(), UIAnimStatus::IsShow);
  UIAnimation* popup = PopupMessage::instance->animation();
  s.Back();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Ready);
  EXPECT_EQ(popup->Status(), UIAnimStatus::IsHide) << "no question during Ready";

  ASSERT_TRUE(s.Until(GameState::Play, 2.0f));
  s.Seconds(0.5f);
  s.Back();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Pause);
  s.Seconds(0.5f);
  s.Back();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Play);
  EXPECT_EQ(popup->Status(), UIAnimStatus::IsHide);

  // A body was found: the key cannot cut the lost stage's delay short.
  s.Seconds(0.5f);
  GameStateManager::WaitGameOver(EventID::OnEnemyScanDie);
  s.Back();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::WaitGameOver);
  EXPECT_NE(popup->Status(), UIAnimStatus::IsAnimationShow);
  EXPECT_NE(popup->Status(), UIAnimStatus::IsShow);
  ASSERT_TRUE(s.Until(GameState::GameOver, 1.5f));
}

// A download's progress places the bar between 10 % and 70 %; the start and the end of a download
// (exactly 0 and 1) leave it where it is.
TEST(StageFlow, ADownloadsProgressMovesTheLoadingBarBetweenTenAndSeventyPercent) {
  StageScene s;
  ASSERT_TRUE(s.Until(GameState::Idle));
  UILoadGame::Init(true, nullptr);
  struct Case {
    float progress;
    float bar;
    const char* label;
  };
  const Case cases[] = {{0.5f, 0.4f, "40"},
                        {0.0f, 0.4f, "40"},
                        {1.0f, 0.4f, "40"},
                        {0.25f, 0.25f, "25"},
                        {0.999f, 0.6994f, "69"}};
  for (const Case& c : cases) {
    FileExtend::OnProcessChanged.Invoke(c.progress);
    EXPECT_NEAR(UILoadGame::currentProcess, c.bar, 1e-4f) << c.progress;
    EXPECT_EQ(UILoadGame::instance->percentLabel->text(), c.label) << c.progress;
  }
}

// After a win the result screen unlocks a stage for its next button, and entering the next stage
// draws again: both stages end unlocked, and the one drawn last is the one played.
TEST(StageFlow, TheNextButtonPlaysTheStageDrawnOnTheWayInAndBothDrawsStayUnlocked) {
  StageScene s;
  ASSERT_TRUE(s.Until(GameState::Idle));
  s.Seconds(0.5f);
  GameStateManager::SetCurrentState(GameState::Complete);
  UIGameOver* result = UIGameOver::instance;
  ASSERT_NE(result, nullptr);
  for (int frame = 0; frame < 300 && !result->nextButton->gameObject()->activeInHierarchy(); ++frame)
    s.world->Step();
  ASSERT_TRUE(result->nextButton->gameObject()->activeInHierarchy());
  const std::shared_ptr<StageData> offered = DataManager::CurrentStage();
  ASSERT_NE(offered, nullptr);
  EXPECT_TRUE(offered->isUnlocked);
  s.Seconds(0.5f);
  LogCapture log;
  result->nextButton->onClick.Invoke();
  ASSERT_TRUE(s.Until(GameState::Init, 3.0f));
  EXPECT_TRUE(log.Contains("GetRandom:")) << "entering the next stage draws a stage of its own";
  const std::shared_ptr<StageData> drawn = DataManager::CurrentStage();
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->isUnlocked);
  EXPECT_TRUE(offered->isUnlocked);
  ASSERT_TRUE(s.Until(GameState::Ready, 15.0f));
  EXPECT_EQ(DataManager::CurrentStage(), drawn) << "the stage drawn on the way in is played";
}

// The free coins' video failing (no network) leaves the offer open with its claim button, and pays
// nothing; a second try once online pays the coins and opens the gift.
TEST(StageFlow, AFailedFreeCoinsVideoKeepsTheOfferOpenForAnotherTry) {
  StageScene s;
  ASSERT_TRUE(s.Until(GameState::Idle));
  s.Seconds(0.5f);
  const int before = DataManager::UserData()->totalCoin();
  GameUIManager::MainScreen()->adsBtn->onClick.Invoke();
  s.Seconds(0.5f);
  UIAnimation* offer = PopupReward::instance->anim;
  ASSERT_EQ(offer->Status(), UIAnimStatus::IsShow);
  Reachability::SetOffline(true);
  PopupReward::instance->claimByAdsButton->onClick.Invoke();
  s.Seconds(1.0f);
  Reachability::SetOffline(false);
  EXPECT_EQ(DataManager::UserData()->totalCoin(), before);
  EXPECT_EQ(offer->Status(), UIAnimStatus::IsShow) << "the offer stays up";
  EXPECT_TRUE(PopupReward::instance->claimByAdsButton->gameObject()->activeInHierarchy());
  PopupReward::instance->claimByAdsButton->onClick.Invoke();
  s.Seconds(0.1f);
  EXPECT_EQ(DataManager::UserData()->totalCoin(), before + 150);
}

// With every skin already owned the fifth win has nothing to offer: the count starts again and the
// result follows after the usual second, with no offer in the way.
TEST(StageFlow, TheFifthWinWithEverySkinOwnedGoesStraightToTheResult) {
  StageScene s;
  s.world->scene().Destroy(s.world->scene().Find("GameCoreManager"));
  ASSERT_TRUE(s.Until(GameState::Idle));
  for (const auto& skin : DataManager::SkinsAsset->list) skin->isUnlocked = true;
  ASSERT_TRUE(DataManager::SkinsAsset->GetNotUnlockedList(9000).empty());
  DataManager::UserData()->rewardStep = 4;
  GameStateManager::SetCurrentState(GameState::WaitComplete);
  EXPECT_EQ(DataManager::UserData()->rewardStep, 0);
  s.Seconds(0.9f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::WaitComplete);
  EXPECT_EQ(PopupReward::instance->anim->Status(), UIAnimStatus::IsHide) << "no offer without a locked skin";
  s.Seconds(0.2f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Complete);
}

}  // namespace
}  // namespace lurk
