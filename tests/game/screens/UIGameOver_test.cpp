// The result screen: headlines, the payout and its multiplier video, the next stage saved before
// its button shows, navigation through the interstitial opportunity and the continue panel.
#include <gtest/gtest.h>

#include <optional>

#include "ScreensWorld.h"
#include "engine/ui/Image.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/screens/CoinManager.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UIScore.h"
#include "game/ui/ToastCenter.h"

namespace lurk {
namespace {

using testing::ScreensWorld;

// Holds one world and its result screen. The screen is owned by the world's canvas, so the pointer
// is cleared before the world goes and set again once the next one is built. Members are destroyed
// in reverse order, which lets the world go before the folder it was given.
struct GameOverTest : ::testing::Test {
  void SetUp() override { Launch(); }
  // Starts the game afresh on the same folder: objects in the old world are lost, while data
  // written to the folder is there for the next world. SetUp calls it once, and a test may call it
  // again to play a relaunch.
  void Launch() {
    screen = nullptr;
    w.reset();
    w.emplace(glm::vec2(1080.0f, 1920.0f), folder.Path());
    MakeCoinDisplay(w->canvas);
    screen = MakeGameOverScreen(w->canvas);
    w->Step();
    ASSERT_NE(DataManager::UserData(), nullptr);
  }
  // Walks the state machine through a whole stage and then shows the result with the same cause.
  // It can be called repeatedly in one test, as a screen left open by the previous stage is hidden
  // first. The payout has been made by the time it returns.
  void EndStage(GameState how, int gold, const Payload& cause = {}) {
    // Hide is skipped on a screen that is already hidden, because that would leave its status at
    // IsAnimationHide.
    if (screen->Status != UIAnimStatus::IsHide) {
      screen->Hide(nullptr);
      w->Run(0.5f);
    }
    GameStateManager::Init();
    GameStateManager::Ready();
    GameStateManager::Play();
    // Set once play has begun and before the stage ends, so the ending and Show both see this
    // figure.
    GameStatisticsManager::goldEarn = gold;
    if (how == GameState::Complete) {
      GameStateManager::WaitComplete();
      GameStateManager::Complete();
    } else {
      GameStateManager::WaitGameOver(cause);
      GameStateManager::GameOver(cause);
    }
    screen->Show(how, cause);
  }
  static bool On(const Component* c) { return ScreensWorld::Shown(c); }
  lurk::test::ScratchFolder folder;  // outlives each launch
  std::optional<ScreensWorld> w;
  UIGameOver* screen = nullptr;
};

// Gold of 5 to 10 gives a multiplier of 5, 11 to 15 gives 3, and from 16 on it is 2. Below 5 the
// gold becomes 5 but the multiplier passed in is kept: 4 with a multiplier of 3 comes back as 5
// and 3, while a real 5 with a multiplier of 2 comes back as 5 and 5.
TEST(ResultPayout, SmallFiguresAreRaisedToFiveAndTheMultiplierShrinksWithTheFigure) {
  struct Case {
    int goldEarn, multiplierBefore, paid, multiplier;
  };
  const Case cases[] = {{0, 5, 5, 5},   {4, 3, 5, 3},   {5, 2, 5, 5},   {10, 2, 10, 5},
                        {11, 5, 11, 3}, {15, 5, 15, 3}, {16, 5, 16, 2}, {20, 5, 20, 2}};
  for (const Case& c : cases) {
    // Copies, because Payout writes its results back into both arguments.
    int gold = c.goldEarn, multiplier = c.multiplierBefore;
    UIGameOver::Payout(gold, multiplier);
    EXPECT_EQ(gold, c.paid) << c.goldEarn;
    EXPECT_EQ(multiplier, c.multiplier) << c.goldEarn;
  }
}

TEST_F(GameOverTest, TheHeadlineSaysHowTheStageWasLost) {
  struct Case {
    Payload cause;
    const char* headline;
  };
  // The order of the rows matters. They share one screen, so the third expects the text the second
  // one set; placed after the first row it would still read "TASK COMPLETED!!!".
  const Case cases[] = {{EventID::OnEnemyScheduleDone, "TASK COMPLETED!!!"},
                        {EventID::OnEnemyScanDie, "THE IMPOSTER HAS BEEN REJECTED!!"},
                        {Payload{}, "THE IMPOSTER HAS BEEN REJECTED!!"}};  // no payload leaves the last one
  for (const Case& c : cases) {
    EndStage(GameState::GameOver, 10, c.cause);
    w->Run(1.5f);
    EXPECT_EQ(screen->stageName->text(), c.headline);
    EXPECT_TRUE(On(screen->restartButton));
    EXPECT_FALSE(On(screen->nextButton));
  }
}

// Follows the coins through two losses. 15 gold is paid on showing, and its multiplier of 3 makes
// an offer of 45.
TEST_F(GameOverTest, TheVideoPaysTheMultipliedCoinsOnceAndHidesTheOffer) {
  EndStage(GameState::GameOver, 15, EventID::OnEnemyScanDie);
  EXPECT_EQ(CoinManager::totalCoin(), 15) << "paid at once";
  w->Run(1.5f);
  EXPECT_EQ(screen->Status, UIAnimStatus::IsShow);
  ASSERT_TRUE(screen->scaleCoinGroup->activeInHierarchy());
  EXPECT_EQ(screen->scaleCoinDetail->text(), "x3");
  EXPECT_EQ(screen->scaleCoin->text(), "45");
  EXPECT_EQ(screen->coin->text(), "15");
  ASSERT_TRUE(screen->scaleCoinButton->Press());
  // The video adds the full 45 to the 15 already paid, so the total is 60 and not 45.
  EXPECT_EQ(CoinManager::totalCoin(), 60);
  EXPECT_EQ(GameStatisticsManager::goldEarn, 0);
  EXPECT_FALSE(screen->scaleCoinGroup->activeSelf());

  // A loss without a kill still pays 5 and offers the multiplier of the last result.
  EndStage(GameState::GameOver, 0, EventID::OnEnemyScanDie);
  // No gold is raised to 5, so 60 becomes 65. The multiplier stays at 3 from the first loss, which
  // makes the new offer 3 x 5 = 15.
  EXPECT_EQ(CoinManager::totalCoin(), 65);
  w->Run(1.5f);
  EXPECT_EQ(screen->scaleCoinDetail->text(), "x3");
  EXPECT_EQ(screen->scaleCoin->text(), "15");
}

TEST_F(GameOverTest, AFailedMultiplierVideoLeavesTheOffer) {
  EndStage(GameState::GameOver, 10, EventID::OnEnemyScanDie);
  w->Run(1.5f);
  // The network is cut after the offer is on screen, so the button can still be pressed and it is
  // the video that fails.
  Reachability::SetOverride(NetworkReachability::NotReachable);
  ASSERT_TRUE(screen->scaleCoinButton->Press());
  EXPECT_EQ(CoinManager::totalCoin(), 10);
  EXPECT_TRUE(screen->scaleCoinGroup->activeSelf());
  // A paid video sets this to 0; after a failed one the 10 stays, along with the offer.
  EXPECT_EQ(GameStatisticsManager::goldEarn, 10);
}

TEST_F(GameOverTest, AfterAWinTheNextStageIsUnlockedAndSavedBeforeItsButtonShows) {
  EndStage(GameState::Complete, 10);
  std::string nextId;
  // Stops at the first frame in which the button is active, so the checks below see the data as it
  // is at that moment. The limit of 200 frames turns a button that does not come into a failure
  // instead of an endless loop.
  for (int frame = 0; frame < 200 && !screen->nextButton->gameObject()->activeSelf(); ++frame) w->Step();
  ASSERT_TRUE(screen->nextButton->gameObject()->activeSelf());
  auto next = DataManager::CurrentStage();
  ASSERT_NE(next, nullptr);
  // Kept as a string, since the stage is looked up by id in the list loaded after the relaunch.
  nextId = next->id;
  EXPECT_TRUE(next->isUnlocked);
  EXPECT_EQ(next->unlockBy, UnlockType::Star);
  const int coins = CoinManager::totalCoin();
  // Leaving by back: the unlock stays.
  ASSERT_TRUE(screen->backButton->Press());
  w->Run(0.5f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);

  // A relaunch on the same data (the process ends without its quit save) finds it saved.
  Launch();
  bool found = false;
  for (const auto& stage : DataManager::StagesAsset->list) {
    // Takes the stage's own flag, so a stage that is missing from the list and one that is still
    // locked both fail the check.
    if (stage && stage->id == nextId) found = stage->isUnlocked;
  }
  EXPECT_TRUE(found) << nextId;
  EXPECT_EQ(CoinManager::totalCoin(), coins);
}

TEST_F(GameOverTest, EveryNavigationReachesItsStateAlsoWithoutAnInterstitial) {
  struct Case {
    const char* what;
    GameState expected;
  };
  const Case cases[] = {{"next", GameState::Next},
                        {"restart", GameState::Restart},
                        {"back", GameState::Idle},
                        {"next", GameState::Next}};
  for (const Case& c : cases) {
    EndStage(GameState::Complete, 10);
    w->Run(1.5f);
    // Set by hand to a value other than 0, so that the check below proves the navigation cleared
    // it.
    screen->rebornCount = 1;
    const std::string what = c.what;
    if (what == "next") screen->Next();
    if (what == "restart") screen->Restart();
    if (what == "back") screen->Back(nullptr);
    EXPECT_EQ(GameStateManager::CurrentState(), c.expected) << c.what;
    EXPECT_EQ(screen->rebornCount, 0) << c.what;
    // The state has changed as soon as the call returns, but the screen needs its hide animation
    // before the status reaches IsHide.
    w->Run(0.5f);
    EXPECT_EQ(screen->Status, UIAnimStatus::IsHide) << c.what;
  }
}

// The status does not settle at IsHide when there was nothing to hide, so code that waits for
// IsHide must not call Hide on a hidden screen. EndStage checks for this.
TEST_F(GameOverTest, HidingAHiddenScreenLeavesItsStatusAnimating) {
  screen->Hide(nullptr);
  w->Run(0.5f);
  EXPECT_EQ(screen->Status, UIAnimStatus::IsAnimationHide);
}

TEST_F(GameOverTest, TheContinueCountDownPausesForPopupsAndEndsAfterItsSeconds) {
  EndStage(GameState::GameOver, 10, EventID::OnEnemyScanDie);
  w->Run(2.0f);  // the result's empty loading toast has gone
  screen->ShowContinue();
  w->Run(0.5f);
  EXPECT_TRUE(On(screen->rebornByAdsButton)) << "the default way to pay is a video";
  EXPECT_FALSE(On(screen->noThanksButton));
  EXPECT_EQ(screen->rebornByDes->text(), "second change");
  EXPECT_EQ(screen->rebornByInfo->text(), "Try a lite bit!");
  // The clock is already running here. Its value must stay exactly the same through a full second
  // with the popup open, and move on once the popup has gone.
  const float before = screen->rebornElapsedTime;
  ASSERT_TRUE(PopupMessage::Show("Hello", "x", "Okie", nullptr, "Cancel", nullptr, true));
  w->Run(1.0f);
  EXPECT_FLOAT_EQ(screen->rebornElapsedTime, before) << "the clock waits while a popup is open";
  PopupMessage::instance->animation()->Hide();
  w->Run(0.5f);
  EXPECT_GT(screen->rebornElapsedTime, before);
  screen->SkipCountDown();
  w->Run(1.5f);
  EXPECT_TRUE(On(screen->noThanksButton)) << "offered for the last three seconds";
  // With the 1.5 seconds above this makes 4.5 seconds since the skip, which is past the three
  // seconds that were left.
  w->Run(3.0f);
  EXPECT_FLOAT_EQ(screen->rebornElapsedTime, 9999.0f);
  EXPECT_EQ(screen->rebornByCountDownText->text(), "!?") << "the last step reads past zero";
}

TEST_F(GameOverTest, ACoinRebornNeedsTheCoinsAndThenContinuesTheStage) {
  EndStage(GameState::GameOver, 10, EventID::OnEnemyScanDie);  // pays 10
  w->Run(1.5f);
  // Chosen before ShowContinue, which shows the button that belongs to this way of paying; without
  // it the video button would appear.
  screen->rebornBy = RebornBy::Gold;
  screen->ShowContinue();
  w->Run(0.5f);
  EXPECT_TRUE(On(screen->rebornByCoinButton));
  EXPECT_EQ(screen->rebornByCoinDes->text(), "-50");
  screen->RebornByCoin();
  w->Run(1.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::GameOver) << "10 coins do not cover 50";
  EXPECT_EQ(CoinManager::totalCoin(), 10);
  // Brings the total to exactly 50, the price itself, so a balance equal to the price is enough
  // and leaves 0.
  CoinManager::Add(40);
  screen->RebornByCoin();
  EXPECT_EQ(CoinManager::totalCoin(), 0);
  // The coins are taken at once but the state follows later: it is still GameOver after 0.3
  // seconds and RebornContinue by 1.3.
  w->Run(0.3f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::GameOver) << "half a second after the screen hid";
  w->Run(1.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::RebornContinue);
  EXPECT_EQ(screen->rebornCount, 1);
  EXPECT_FALSE(screen->IsShowContinue());
}

}  // namespace
}  // namespace lurk

namespace lurk {
namespace {

// The running score: its text on every change, the one "HIGH SCORE" cheer above 50 and the stage's
// best, and the combo counted by the display in its two animation types.
TEST(UIScoreDisplay, ScoreCheersOnceAndCombosCountOrZoom) {
  ScreensWorld w;
  w.Step();
  GameObject* root = w.canvas->scene().CreateGameObject("Score", &w.canvas->transform());
  GameObject* scoreGo = w.canvas->scene().CreateGameObject("Value", &root->transform());
  GameObject* comboGo = w.canvas->scene().CreateGameObject("Combo", &root->transform());
  auto* score = root->AddComponent<UIScore>();
  score->scoreText = scoreGo->AddComponent<Text>();
  score->comboText = comboGo->AddComponent<Text>();
  ASSERT_EQ(UIScore::instance, score);
  // A best of 80 separates the two conditions: 70 passes 50 but not the best, and 90 passes both.
  DataManager::CurrentStage()->score = 80;
  ASSERT_NE(ToastCenter::instance, nullptr);

  GameStatisticsManager::Score(0);
  EXPECT_EQ(score->scoreText->text(), "0");
  GameStatisticsManager::Score(70);  // above 50 but not above the stage's best
  EXPECT_EQ(score->scoreText->text(), "70");
  EXPECT_FALSE(ToastCenter::instance->isShowing());
  GameStatisticsManager::Score(90);
  w.Step();
  EXPECT_TRUE(ToastCenter::instance->isShowing());
  EXPECT_EQ(ToastCenter::instance->message->text(), "HIGH SCORE");
  // The first toast has to be gone, or the check after 120 would find it and could not tell
  // whether a second one came.
  w.Run(2.5f);
  ASSERT_FALSE(ToastCenter::instance->isShowing());
  GameStatisticsManager::Score(120);
  w.Step();
  EXPECT_FALSE(ToastCenter::instance->isShowing()) << "once per lifetime";

  GameStatisticsManager::Combo(0);
  for (int count : {1, 2, 3}) GameStatisticsManager::Perfect(count);
  EXPECT_EQ(score->combo, 3);
  EXPECT_EQ(GameStatisticsManager::Combo(), 3);
  EXPECT_TRUE(ScreensWorld::Shown(score->comboText));
  EXPECT_EQ(score->comboText->text(), "3");
  GameStatisticsManager::Perfect(0);
  EXPECT_EQ(score->combo, 0);
  EXPECT_FALSE(ScreensWorld::Shown(score->comboText));
  // The hidden text still changes: it is left at "1" in this animation type and at "-" under Zoom.
  EXPECT_EQ(score->comboText->text(), "1");
  GameStatisticsManager::Perfect(1);
  EXPECT_EQ(GameStatisticsManager::Combo(), 3) << "the best combo only grows";

  score->type = UIAnimType::Zoom;
  GameStatisticsManager::Perfect(4);
  EXPECT_EQ(score->comboText->text(), "4");
  EXPECT_TRUE(ScreensWorld::Shown(score->comboText));
  GameStatisticsManager::Perfect(0);
  EXPECT_EQ(score->comboText->text(), "-");
  EXPECT_FALSE(ScreensWorld::Shown(score->comboText));
}

}  // namespace
}  // namespace lurk
