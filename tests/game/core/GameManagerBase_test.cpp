// The manager base: each state change becomes exactly one handler call (Play after Pause is a
// resume), the optional handlers may be left out, and slow motion runs on real time.
#include "game/core/GameManagerBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/World.h"

namespace lurk {
namespace {

using Calls = std::vector<std::string>;

// Overrides only what it must; the optional handlers keep their defaults.
class MinimalManager : public GameManagerBase<MinimalManager> {
 public:
  // Handler names in the order they were called. A test clears the list before the step it wants
  // to look at.
  Calls calls;
  // Holds the payload of the latest recorded call. Clearing `calls` does not reset it, so it only
  // means something while `calls` has an entry.
  Payload lastData;

 protected:
  // Each override below funnels into this, so the name and the payload are stored together and a
  // test can check both for the same call.
  void Note(const char* what, const Payload& data) {
    calls.emplace_back(what);
    lastData = data;
  }
  // The recorded string is compared literally with the `handler` column of the case table, so a
  // renamed handler has to be changed in both places.
  void IdleGame(const Payload& d) override { Note("IdleGame", d); }
  void LoadGame(const Payload& d) override { Note("LoadGame", d); }
  void InitGame(const Payload& d) override { Note("InitGame", d); }
  void PlayGame(const Payload& d) override { Note("PlayGame", d); }
  void PauseGame(const Payload& d) override { Note("PauseGame", d); }
  void ResumeGame(const Payload& d) override { Note("ResumeGame", d); }
  void RestartGame(const Payload& d) override { Note("RestartGame", d); }
  void NextGame(const Payload& d) override { Note("NextGame", d); }
  void WaitingGameOver(const Payload& d) override { Note("WaitingGameOver", d); }
  void WaitingGameComplete(const Payload& d) override { Note("WaitingGameComplete", d); }
  void RebornContinueGame(const Payload& d) override { Note("RebornContinueGame", d); }
  void RebornCheckPointGame(const Payload& d) override { Note("RebornCheckPointGame", d); }
  void GameOver(const Payload& d) override { Note("GameOver", d); }
  void CompleteGame(const Payload& d) override { Note("CompleteGame", d); }
  void ReadyGame(const Payload& d) override { Note("ReadyGame", d); }
};

// Overrides the optional handlers as well, so running it beside MinimalManager shows which calls
// reach a handler that the other one leaves to its default.
class FullManager : public GameManagerBase<FullManager> {
 public:
  Calls calls;

 protected:
  void IdleGame(const Payload&) override { calls.emplace_back("IdleGame"); }
  void LoadGame(const Payload&) override { calls.emplace_back("LoadGame"); }
  void InitGame(const Payload&) override { calls.emplace_back("InitGame"); }
  void PlayGame(const Payload&) override { calls.emplace_back("PlayGame"); }
  void PauseGame(const Payload&) override { calls.emplace_back("PauseGame"); }
  void ResumeGame(const Payload&) override { calls.emplace_back("ResumeGame"); }
  void RestartGame(const Payload&) override { calls.emplace_back("RestartGame"); }
  void NextGame(const Payload&) override { calls.emplace_back("NextGame"); }
  void WaitingGameOver(const Payload&) override { calls.emplace_back("WaitingGameOver"); }
  void WaitingGameComplete(const Payload&) override { calls.emplace_back("WaitingGameComplete"); }
  void RebornContinueGame(const Payload&) override { calls.emplace_back("RebornContinueGame"); }
  void RebornCheckPointGame(const Payload&) override { calls.emplace_back("RebornCheckPointGame"); }
  void GameOver(const Payload&) override { calls.emplace_back("GameOver"); }
  void CompleteGame(const Payload&) override { calls.emplace_back("CompleteGame"); }
  void ReadyGame(const Payload&) override { calls.emplace_back("ReadyGame"); }
  // From here on come the five handlers that MinimalManager does not override. They match the rows
  // marked `optional` in the case table. `override` ties each spelling to the base declaration, so
  // a name that differs from it does not compile.
  void LoadMain(const Payload&) override { calls.emplace_back("LoadMain"); }
  void TutotialGame(const Payload&) override { calls.emplace_back("TutotialGame"); }
  void GoToShop(const Payload&) override { calls.emplace_back("GoToShop"); }
  void GoToChatting(const Payload&) override { calls.emplace_back("GoToChatting"); }
  void GoToVoting(const Payload&) override { calls.emplace_back("GoToVoting"); }
};

// Puts the state machine and both managers on one object, so a single broadcast reaches both and
// their records can be compared. The two pointers are only borrowed: the scene creates the
// components and the fixture never deletes them.
struct GameManagerBaseTest : ::testing::Test {
  GameManagerBaseTest() {
    GameObject* o = world.scene().CreateGameObject("managers");
    o->AddComponent<GameStateManager>();
    full = o->AddComponent<FullManager>();
    minimal = o->AddComponent<MinimalManager>();
    // Without this step the managers would not have started and would miss the requests that the
    // tests make.
    world.Step();  // Start: both begin to listen
  }
  World world;
  FullManager* full;
  MinimalManager* minimal;
};

// Walks a table of transitions and compares what both managers recorded. Play appears three times
// because its handler depends on the state before it: from Pause it is ResumeGame, from Ready or
// RebornContinue it is PlayGame. None and WaitReborn have no handler at all, so both managers must
// stay silent.
TEST_F(GameManagerBaseTest, EachStateCallsExactlyOneHandler) {
  struct Case {
    GameState current;
    GameState last;
    const char* handler;  // "" = none
    bool optional;        // left out by the minimal manager
  };
  const Case cases[] = {
      {GameState::None, GameState::Idle, "", false},
      {GameState::LoadMain, GameState::None, "LoadMain", true},
      {GameState::Idle, GameState::LoadMain, "IdleGame", false},
      {GameState::LoadGame, GameState::Idle, "LoadGame", false},
      {GameState::Init, GameState::LoadGame, "InitGame", false},
      {GameState::Ready, GameState::Init, "ReadyGame", false},
      {GameState::Play, GameState::Ready, "PlayGame", false},
      {GameState::Play, GameState::Pause, "ResumeGame", false},
      {GameState::Play, GameState::RebornContinue, "PlayGame", false},
      {GameState::Pause, GameState::Play, "PauseGame", false},
      {GameState::RebornContinue, GameState::GameOver, "RebornContinueGame", false},
      {GameState::RebornCheckPoint, GameState::GameOver, "RebornCheckPointGame", false},
      {GameState::WaitGameOver, GameState::Play, "WaitingGameOver", false},
      {GameState::WaitReborn, GameState::WaitGameOver, "", false},
      {GameState::GameOver, GameState::WaitGameOver, "GameOver", false},
      {GameState::WaitComplete, GameState::Play, "WaitingGameComplete", false},
      {GameState::Complete, GameState::WaitComplete, "CompleteGame", false},
      {GameState::Restart, GameState::GameOver, "RestartGame", false},
      {GameState::Next, GameState::Complete, "NextGame", false},
      {GameState::Tutorial, GameState::Idle, "TutotialGame", true},
      {GameState::InShop, GameState::Idle, "GoToShop", true},
      {GameState::Chatting, GameState::Play, "GoToChatting", true},
      {GameState::Voting, GameState::Chatting, "GoToVoting", true},
  };
  for (const Case& c : cases) {
    full->calls.clear();
    minimal->calls.clear();
    // Through the real broadcast: put the machine in `last`, then request `current`.
    GameStateManager::SetCurrentState(c.last);
    // Moving into `last` may itself have called a handler. Dropping that call leaves only the
    // transition under test in the lists.
    full->calls.clear();
    minimal->calls.clear();
    // Set directly because SetCurrentState takes only a state. The request functions are what
    // store a payload along with it.
    GameStateManager::stateChangedData = 42;
    GameStateManager::SetCurrentState(c.current);
    const std::string what = std::string(GameStateName(c.last)) + " -> " + GameStateName(c.current);
    // A row without a handler becomes an empty list rather than a list holding an empty name, so
    // "no call" is checked exactly.
    const Calls expected = *c.handler != '\0' ? Calls{c.handler} : Calls{};
    EXPECT_EQ(full->calls, expected) << what;
    // For None -> LoadMain the full manager must hold {"LoadMain"} while the minimal one holds
    // nothing, since the default handler records nothing.
    EXPECT_EQ(minimal->calls, c.optional ? Calls{} : expected) << what;
    // Rows that call nothing on the minimal manager leave `lastData` from an earlier row, so the
    // payload is only compared when a call was recorded.
    if (!minimal->calls.empty()) {
      EXPECT_EQ(minimal->lastData.ValueOr(0), 42) << what << ": the payload is passed on unchanged";
    }
  }
}

// Uses the public requests instead of setting states by hand, so the state machine itself has to
// supply Pause as the last state when Play is asked for the second time.
TEST_F(GameManagerBaseTest, PauseThenPlayResumesThroughTheRequests) {
  GameStateManager::Ready();
  GameStateManager::Play();
  GameStateManager::Pause();
  GameStateManager::Play();
  EXPECT_EQ(full->calls, (Calls{"ReadyGame", "PlayGame", "PauseGame", "ResumeGame"}));
}

// The base is a template over the concrete manager, so each concrete type has its own static
// `instance`. With both on the same object, neither may overwrite the other.
TEST_F(GameManagerBaseTest, CreationSetsTheInstanceAndThePacing) {
  EXPECT_EQ(FullManager::instance, full);
  EXPECT_EQ(MinimalManager::instance, minimal) << "one instance per concrete manager";
  EXPECT_EQ(world.time().vSyncCount, 0);
  EXPECT_EQ(world.time().targetFrameRate, 60);
  EXPECT_EQ(FullManager::GameTweenId, "GAME_TWEEN_ID");
}

// Follows one manager from creation to destruction. LoadMain is requested before the first step
// and must not be recorded later either: after Start the list holds IdleGame alone.
TEST(GameManagerBaseLifeTest, ListensOnlyOnceStartedAndForgetsItsInstanceWhenDestroyed) {
  World world;
  GameObject* o = world.scene().CreateGameObject("managers");
  o->AddComponent<GameStateManager>();
  FullManager* m = o->AddComponent<FullManager>();
  GameStateManager::LoadMain();
  EXPECT_TRUE(m->calls.empty()) << "not listening before Start";
  world.Step();
  GameStateManager::Idle();
  EXPECT_EQ(m->calls, (Calls{"IdleGame"}));
  world.scene().Destroy(m);
  // The destruction gets a frame to take effect before the instance is read. From here on `m` must
  // not be dereferenced.
  world.Step();
  EXPECT_EQ(FullManager::instance, nullptr);
  // No expectation follows because there is no object left to ask. A subscription that had
  // survived would show up as a call into the destroyed manager.
  GameStateManager::LoadGame();  // the destroyed manager is not called
}

// A time scale of 0 stops scaled time, so the tween can only advance if it counts unscaled frames.
// The frame counts assume 60 frames to a second: 30 frames are half of the one-second run, 59 fall
// just short of its end and 61 are past it.
TEST_F(GameManagerBaseTest, SlowMotionRunsOnRealTimeEvenWhilePaused) {
  world.time().timeScale = 0.0f;
  int done = 0;
  full->DOSlowMotion(0.2f, 1.0f, [&done] { ++done; });
  world.StepFrames(30);
  EXPECT_EQ(done, 0);
  const float midway = world.time().timeScale;
  EXPECT_GT(midway, 0.2f);
  EXPECT_LT(midway, 1.0f);
  // The curve runs from 1 down to 0.2, not from the 0 set above. At half time out-cubic has
  // covered 1 - 0.5^3 = 0.875 of the way, which gives 1 - 0.8 * 0.875 = 0.3, well below the 0.6
  // that a linear run would show.
  EXPECT_LT(midway, 1.0f - 0.8f * 0.5f) << "out-cubic: more than half the way at half the time";
  world.StepFrames(29);
  EXPECT_EQ(done, 0);
  world.StepFrames(2);  // one real second has passed
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.2f);

  // Back to normal speed after a delay, starting from the scale as it is then.
  full->DOStopSlowMotion(0.5f, 0.5f, nullptr);
  // 29 frames are about 0.48 s, just inside the half-second delay. The 33 that follow bring the
  // total to 62, past the full second that delay and run take together.
  world.StepFrames(29);
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.2f) << "still in the delay";
  world.StepFrames(33);
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  // A few more frames show that the first callback does not fire again. The second run was given
  // no callback, so the count has to stay at 1.
  world.StepFrames(5);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace lurk
