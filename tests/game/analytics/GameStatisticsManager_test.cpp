// Attempt statistics in a running world: what each state change adds to the stage's and the
// player's record, the end-of-attempt fold (time, progress, stars, level), and the notifications.
#include "game/analytics/GameStatisticsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/World.h"
#include "engine/time/DateTime.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameData.h"
#include "game/data/StageData.h"
#include "game/data/StagesAsset.h"
#include "game/data/UserData.h"

namespace lurk {
namespace {

// Builds three stages, of which only the second begins with a star, and puts both managers on one
// object in a stepped World. Time comes from now_, which moves only through Advance, so the
// seconds in each test are exact.
class GameStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures this and reads now_ on each call, so moving now_ is enough to move the
    // clock.
    LocalClock::SetSource([this] { return now_; });
    auto stages = std::make_shared<StagesAsset>();
    for (int i = 0; i < 3; ++i) {
      auto s = std::make_shared<StageData>();
      s->index = i;
      s->id = "Stage_" + std::to_string(i + 1);
      s->name = "Stage " + std::to_string(i + 1);
      stages->list.push_back(s);
    }
    // This star lies outside the stage being played, so it shows that the player's total is summed
    // over the stages.
    stages->list[1]->star = 1;
    DataManager::StagesAsset = stages;
    // The data is held statically, so a new object per test keeps counts from carrying over.
    DataManager::gameData = std::make_shared<GameData>();
    GameObject* o = world_.scene().CreateGameObject("Managers");
    o->AddComponent<GameStateManager>();
    o->AddComponent<GameStatisticsManager>();
    world_.Step();
  }
  // Without the reset the clock would keep a lambda pointing at a destroyed fixture.
  void TearDown() override { LocalClock::Reset(); }
  void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }
  StageData& Stage() { return *DataManager::CurrentStage(); }
  UserData& User() { return *DataManager::UserData(); }
  // Main menu to the first frame of play.
  void StartPlay() {
    GameStateManager::LoadMain();
    GameStateManager::Idle();
    GameStateManager::Init();
    GameStateManager::Ready();
    GameStateManager::Play();
  }

  World world_;
  DateTime now_ = DateTime::Make(2026, 12, 23, 12, 0, 0);
};

// Entering play counts a play even after a pause, hence two. The measured time begins again at the
// second entry, so the 30 s before the pause and the 100 s in it drop out, and 12.5 s is stored as
// 12.
TEST_F(GameStatisticsTest, PauseAndResumeCountsTwoPlaysAndRestartsTheClock) {
  StartPlay();
  EXPECT_EQ(User().totalPlay, 1);
  Advance(30);
  GameStateManager::Pause();
  Advance(100);
  GameStateManager::Play();
  EXPECT_EQ(User().totalPlay, 2);
  EXPECT_EQ(Stage().count, 2);
  EXPECT_EQ(Stage().totalPlay, 2);
  Advance(12.5);
  GameStateManager::WaitGameOver();
  GameStateManager::GameOver();
  EXPECT_EQ(GameStatisticsManager::TimePlayInGameEnd(), 12);
  EXPECT_EQ(Stage().totalTimePlay, 12);
  EXPECT_EQ(User().totalTimePlay, 12);
  EXPECT_EQ(Stage().totalFail, 1);
}

// Seconds are cut down, not rounded: 59.9 gives 59.
TEST_F(GameStatisticsTest, AnAttemptOfJustUnderAMinuteAddsFiftyNineSeconds) {
  StartPlay();
  Advance(59.9);
  GameStateManager::WaitComplete();
  GameStateManager::Complete();
  EXPECT_EQ(Stage().totalTimePlay, 59);
  EXPECT_EQ(Stage().totalComplete, 1);
}

// The stage keeps its best figures, and 0.456 is stored as 45, the whole percent. The player's
// stars are 3 + 1 + 0 = 4, which is also the level expected here.
TEST_F(GameStatisticsTest, BestStarsProgressAndScoreAreKeptAndFoldIntoTheLevel) {
  std::vector<int> starNotices;
  GameStatisticsManager::OnStarsChanged.Add({this, [&starNotices](int s) { starNotices.push_back(s); }});
  DataManager::CurrentStage(DataManager::StagesAsset->list[0]);
  // These earlier bests lie below the coming attempt, so each has to be replaced.
  Stage().star = 2;
  Stage().process = 10;
  StartPlay();
  GameStatisticsManager::Stars(3);
  GameStatisticsManager::Stars(3);  // unchanged: no second notice
  GameStatisticsManager::Process(0.456f);
  Stage().score = 400;
  GameStatisticsManager::Score(650);
  GameStateManager::WaitComplete();
  GameStateManager::Complete();
  EXPECT_EQ(Stage().star, 3);
  EXPECT_EQ(Stage().process, 45);
  EXPECT_EQ(Stage().score, 650) << "the best score";
  // The best from before the fold stays readable after the stage's score has moved on to 650.
  EXPECT_EQ(GameStatisticsManager::ScoreBestBefore(), 400);
  EXPECT_EQ(User().star, 4);  // 3 here + 1 on the second stage
  EXPECT_EQ(User().level, 4);
  EXPECT_EQ(starNotices, std::vector<int>{3});

  // A worse attempt leaves the best figures alone.
  GameStateManager::Restart();
  GameStateManager::Init();
  GameStateManager::Ready();
  GameStateManager::Play();
  GameStatisticsManager::Stars(1);
  GameStatisticsManager::Process(0.2f);
  GameStatisticsManager::Score(300);
  GameStateManager::WaitComplete();
  GameStateManager::Complete();
  EXPECT_EQ(Stage().star, 3);
  EXPECT_EQ(Stage().process, 45);
  EXPECT_EQ(Stage().score, 650);
  EXPECT_EQ(GameStatisticsManager::ScoreBestBefore(), 650);
  EXPECT_EQ(User().level, 4);
  EXPECT_EQ(Stage().totalComplete, 2);
  EXPECT_EQ(Stage().totalRestart, 1);
  // The event is static and its handler refers to a local vector, so it must go before the test
  // returns.
  GameStatisticsManager::OnStarsChanged.Clear();
}

// Neither a revive nor a restart ends an attempt in the record: the 20 s played are not added, and
// no fail or completion is counted.
TEST_F(GameStatisticsTest, RestartAndRevivesOnlyCount) {
  StartPlay();
  Advance(20);
  GameStateManager::RebornContinue();
  GameStateManager::RebornCheckPoint();
  GameStateManager::Restart();
  EXPECT_EQ(Stage().totalReborn, 2);
  EXPECT_EQ(Stage().totalRestart, 1);
  EXPECT_EQ(Stage().totalTimePlay, 0);
  EXPECT_EQ(Stage().totalFail + Stage().totalComplete, 0);
  EXPECT_EQ(User().totalTimePlay, 0);
}

// With no stage list there is no current stage, so Stage() must not be called here, as it
// dereferences the result. The player's record exists but stays at zero.
TEST_F(GameStatisticsTest, NothingChangesWithoutACurrentStage) {
  DataManager::StagesAsset.reset();
  StartPlay();
  Advance(5);
  GameStateManager::GameOver();
  EXPECT_EQ(User().totalPlay, 0);
  EXPECT_EQ(GameStatisticsManager::TimePlayInGameEnd(), 0);
}

TEST_F(GameStatisticsTest, NotificationsFollowTheirOwnRules) {
  int score = 0, total = 0;
  GameStatisticsManager::OnScoreChanged.Add({this, [&score](int) { ++score; }});
  GameStatisticsManager::OnTotalProcessChanged.Add({this, [&total](float) { ++total; }});
  GameStatisticsManager::Score(-1);  // the initial value: no notice
  GameStatisticsManager::Score(10);
  GameStatisticsManager::TotalProcess(0);
  GameStatisticsManager::TotalProcess(0);  // raised on every write
  EXPECT_EQ(score, 1);
  EXPECT_EQ(total, 2);
  // Both handlers capture local counters by reference, so they are removed while those still
  // exist.
  GameStatisticsManager::OnScoreChanged.Clear();
  GameStatisticsManager::OnTotalProcessChanged.Clear();
}

}  // namespace
}  // namespace lurk
