// The stage information panel in a running world: totals from Ready, the clock that runs only
// during play, the star rule of the last kill, and the two ways a stage ends.
#include "game/screens/UIInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/World.h"
#include "engine/ui/Text.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageGSReady.h"

namespace lurk {
namespace {

// One announced state change: the state entered and the payload that came with it.
struct Seen {
  GameState state;
  Payload data;
};

// Builds the panel with its four texts next to a GameStateManager and keeps a list of the
// announced states. Kills and finished tasks are sent as events, so the panel's counts are reached
// the way they are in play.
class UIInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* flow = world_.scene().CreateGameObject("GameStateManager");
    flow->AddComponent<GameStateManager>();
    GameObject* panel = world_.scene().CreateGameObject("UIInfo");
    info_ = panel->AddComponent<UIInfo>();
    info_->timeTxt = world_.scene().CreateGameObject("Time")->AddComponent<Text>();
    info_->enemiesTxt = world_.scene().CreateGameObject("Enemies")->AddComponent<Text>();
    info_->missionTxt = world_.scene().CreateGameObject("Mission")->AddComponent<Text>();
    info_->stageTxt = world_.scene().CreateGameObject("Stage")->AddComponent<Text>();
    world_.Step();
    GameStateManager::OnStateChanged.Add({this, [this](GameState c, GameState, const Payload& d) {
                                            seen_.push_back({c, d});
                                          }});
  }

  // The order Init, Ready, Play matters: Ready carries the totals and the clock does not run
  // before Play.
  void StartStage(int crew, int missions, int index = 2) {
    GameStateManager::Init();
    GameStateManager::Ready(MessageGSReady{index, crew, missions});
    GameStateManager::Play();
  }
  void Kill() { EventDispatcher::Instance().PostEvent(EventID::OnEnemyDie); }
  void TaskDone() { EventDispatcher::Instance().PostEvent(EventID::OnEnemyScheduleDone); }
  // Counts announcements of a state since SetUp, so a request that was not announced adds nothing.
  int Count(GameState s) const {
    int n = 0;
    for (const Seen& e : seen_) n += e.state == s ? 1 : 0;
    return n;
  }

  World world_;
  UIInfo* info_ = nullptr;
  std::vector<Seen> seen_;
};

// The rule compares the time with ten seconds per crew member: x = time - 10 * crew. Up to 10
// gives three stars, up to 20 two, and above that one.
TEST(UIInfoStars, TheTableOfTheStarRule) {
  struct Row {
    int crew;
    float time;
    int stars;
  };
  // Both limits are included: crew 3 at 40 seconds gives x = 10 and three stars, crew 4 at 60
  // gives x = 20 and two, and 60.01 drops to one.
  const Row rows[] = {{3, 35, 3}, {3, 40, 3}, {3, 45, 2},     {3, 55, 1},
                      {5, 60, 3}, {4, 60, 2}, {4, 60.01f, 1}, {1, 0, 3}};
  // StarsFor takes the time first and the crew second, the reverse of the order in the rows.
  for (const Row& r : rows) EXPECT_EQ(UIInfo::StarsFor(r.time, r.crew), r.stars) << r.crew << " " << r.time;
}

TEST_F(UIInfoTest, ReadyFillsTheReadOutsAndTheClockRunsOnlyDuringPlay) {
  GameStateManager::Init();
  EXPECT_EQ(info_->timeTxt->text(), "00.00");
  EXPECT_EQ(info_->enemiesTxt->text(), "0");
  GameStateManager::Ready(MessageGSReady{2, 4, 6});
  EXPECT_EQ(info_->enemiesTxt->text(), "0/4");
  EXPECT_EQ(info_->missionTxt->text(), "0/6");
  // The index counts from 0 and the text from 1, so index 2 reads "3".
  EXPECT_EQ(info_->stageTxt->text(), "3");
  world_.StepFrames(10);  // not playing yet
  EXPECT_FLOAT_EQ(info_->elapsed, 0.0f);
  GameStateManager::Play();
  world_.Step();
  EXPECT_EQ(info_->timeTxt->text(), "00.00");  // the first frame of play shows the time before it
  world_.StepFrames(59);
  EXPECT_NEAR(info_->elapsed, 1.0f, 1e-4f);
  GameStateManager::Pause();
  world_.StepFrames(30);
  EXPECT_NEAR(info_->elapsed, 1.0f, 1e-4f);
  GameStateManager::Play();
  // 60 frames were played before the pause, so this makes 121. The text shows the time before the
  // latest frame, 120 frames or 2 seconds, while elapsed is one frame ahead.
  world_.StepFrames(61);
  EXPECT_EQ(info_->timeTxt->text(), "02.00");
  // A new stage restarts the clock.
  GameStateManager::Init();
  EXPECT_FLOAT_EQ(info_->elapsed, 0.0f);
}

TEST_F(UIInfoTest, TheLastKillWinsWithStarsByTime) {
  StartStage(4, 6);
  // Set directly instead of stepping 45 seconds. At this time the stage would earn three stars, so
  // the two stars below prove that the time of the last kill decides.
  info_->elapsed = 45.0f;  // x = 5
  for (int i = 0; i < 3; ++i) Kill();
  EXPECT_EQ(info_->enemiesTxt->text(), "3/4");
  EXPECT_EQ(Count(GameState::WaitComplete), 0);
  info_->elapsed = 60.0f;  // x = 20: two stars
  Kill();
  EXPECT_EQ(info_->enemiesTxt->text(), "4/4");
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::WaitComplete);
  EXPECT_EQ(GameStatisticsManager::Stars(), 2);
  EXPECT_FLOAT_EQ(GameStatisticsManager::Process(), 1.0f);
}

TEST_F(UIInfoTest, TheCrewsLastTaskLosesWithCause22) {
  StartStage(4, 6);
  for (int i = 0; i < 5; ++i) TaskDone();
  EXPECT_EQ(info_->missionTxt->text(), "5/6");
  EXPECT_EQ(Count(GameState::WaitGameOver), 0);
  TaskDone();
  ASSERT_EQ(GameStateManager::CurrentState(), GameState::WaitGameOver);
  // The cause travels as the payload of the state change; the result screen picks its headline by
  // it.
  EXPECT_EQ(seen_.back().data.ValueOr(EventID::None), EventID::OnEnemyScheduleDone);
  TaskDone();  // past the total: requested again, not announced again
  EXPECT_EQ(Count(GameState::WaitGameOver), 1);
  // The repeated request is not announced but still moves the last state on, so current and last
  // are now the same.
  EXPECT_EQ(GameStateManager::LastState(), GameState::WaitGameOver);
}

TEST_F(UIInfoTest, AKillAfterTheStageWasLostWinsNothing) {
  StartStage(2, 6);
  Kill();
  GameStateManager::WaitGameOver(EventID::OnEnemyScanDie);
  // Brings the kills to the full crew of 2, which would win a stage still in play; the loss that
  // came first stands.
  Kill();  // a blow that was already on its way
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::WaitGameOver);
  EXPECT_EQ(Count(GameState::WaitComplete), 0);
}

TEST_F(UIInfoTest, AnInactivePanelCountsNothing) {
  StartStage(2, 2);
  info_->gameObject()->SetActive(false);
  Kill();
  TaskDone();
  EXPECT_EQ(info_->enemiesCount, 0);
  EXPECT_EQ(info_->missionCount, 0);
  info_->gameObject()->SetActive(true);
  // The events sent while the panel was inactive are not made up for: this second kill gives a
  // count of 1, not 2.
  Kill();
  EXPECT_EQ(info_->enemiesCount, 1);
}

}  // namespace
}  // namespace lurk
