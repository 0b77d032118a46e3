/*
 * Turns game-state changes into result lines, and turns a stage that cannot end into a quit
 * request with an exit code. Results come from the state callback, while Update polls each frame
 * for what no state change announces: a stage past its time limit or an error on the core manager.
 * Two flags steer both paths: sessionDone_ stops further results and timeouts, and finished_ marks
 * a run that was given up, refused or closed, so the first such ending fixes the exit code. Close
 * comes last and may still give up on an unfinished stage before it emits the session line.
 */
#include "game/autoplay/StageReporter.h"

#include <cstdio>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/core/EventID.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/FiniteState.h"
#include "game/gameplay/GameCoreManager.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UIInfo.h"

namespace lurk {

void StageReporter::Start() {
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &StageReporter::GameStateManager_OnStateChanged));
  stageStart_ = world().time().time;
}

// Start registered the callback with `this` as its target, and RemoveAllOf matches on that
// address.
void StageReporter::OnDestroy() { GameStateManager::OnStateChanged.RemoveAllOf(this); }

void StageReporter::GameStateManager_OnStateChanged(GameState current, GameState /*last*/,
                                                    const Payload& data) {
  // Once the session is over, later state changes no longer count, so results() stays at the
  // number wanted.
  if (finished_ || sessionDone_) return;
  switch (current) {
    case GameState::GameOver:
    case GameState::Complete: Report(current, data); break;
    // Drops a figure left by a stage that began to end but was never reported.
    case GameState::Init: coinsAtWait_ = -1; break;
    default: break;
  }
}

void StageReporter::Update() {
  // The result screen raises a small figure when it pays, so the line takes what the stage earned
  // while it was ending (after the last kill's coins, which come in the same dispatch).
  const GameState state = GameStateManager::CurrentState();
  // Overwritten on every frame of the wait state, so the last value seen before the result screen
  // is the one kept.
  if (state == GameState::WaitGameOver || state == GameState::WaitComplete) {
    coinsAtWait_ = GameStatisticsManager::goldEarn;
  }
  // Report moves stageStart_, so with a limit of 600 a result at 200 s lets the next stage run
  // until the clock passes 800 s.
  if (!finished_ && !sessionDone_ && world().time().time - stageStart_ > static_cast<double>(timeLimit))
    GiveUp();
  // finished_ is tested again because GiveUp may just have set it. sessionDone_ is left out on
  // purpose of this test: a stage error found after the last wanted result still ends the run with
  // kExitBrokenStage.
  if (!finished_) {
    if (core_.Get() == nullptr) core_ = Ref<GameCoreManager>(scene().FindObjectOfType<GameCoreManager>(true));
    if (const GameCoreManager* core = core_.Get(); core != nullptr && !core->stageError.empty())
      Refuse(core->stageError);
  }
}

void StageReporter::Refuse(const std::string& error) {
  if (finished_) return;
  const std::shared_ptr<StageData> stage = DataManager::CurrentStage();
  Log::Errorf("[Stage] {} cannot be played: {}", stage != nullptr ? stage->id : std::string("the stage"),
              error);
  finished_ = true;
  sessionDone_ = true;
  exitCode_ = kExitBrokenStage;
  world().RequestQuit();
}

void StageReporter::Report(GameState outcome, const Payload& cause) {
  const bool complete = outcome == GameState::Complete;
  std::string causeText = "none";
  // The cause is printed as the event's number. It stays "none" for a completed stage and for a
  // payload that holds no EventID.
  if (!complete) {
    if (const EventID* id = cause.Get<EventID>()) causeText = std::to_string(static_cast<int>(*id));
  }
  const std::shared_ptr<StageData> stage = DataManager::CurrentStage();
  const float elapsed = info != nullptr ? info->elapsed : 0.0f;
  const int kills = info != nullptr ? info->enemiesCount : 0;
  const int crew = info != nullptr ? info->enemyTotal : 0;
  const int tasks = info != nullptr ? info->missionCount : 0;
  const int missions = info != nullptr ? info->missionTotal : 0;
  const int stars = complete ? GameStatisticsManager::Stars() : 0;
  // What the result screen pays: a stage that earned little still pays its minimum.
  int coins = coinsAtWait_ >= 0 ? coinsAtWait_ : GameStatisticsManager::goldEarn;
  int multiplier = 0;
  UIGameOver::Payout(coins, multiplier);
  Emit(fmt::format(
      "result: stage={} outcome={} cause={} time={:.2f} kills={}/{} tasks={}/{} stars={} coins={}",
      stage != nullptr ? stage->id : std::string("?"), complete ? "complete" : "gameover", causeText, elapsed,
      kills, crew, tasks, missions, stars, coins));
  (complete ? won_ : lost_) += 1;
  // -1 means that no figure was taken, which differs from a stage that earned 0. A later Report
  // that finds -1 reads goldEarn directly.
  coinsAtWait_ = -1;
  stageStart_ = world().time().time;
  // The counter above already includes this result, so with stagesWanted at 3 the third one ends
  // the session. This only sets the flag and does not ask the world to quit.
  if (stagesWanted > 0 && results() >= stagesWanted) sessionDone_ = true;
}

void StageReporter::RejectStage(const std::string& stageId) {
  if (finished_) return;
  Log::Errorf("[Stage] no stage with id '{}' in the stage catalogue", stageId);
  finished_ = true;
  sessionDone_ = true;
  exitCode_ = kExitNoStage;
  world().RequestQuit();
}

// Reached from Update when time runs out and from Close when the wanted count was not met. Without
// an info panel the figures in the warning are 0.
void StageReporter::GiveUp() {
  if (finished_) return;
  const float elapsed = info != nullptr ? info->elapsed : 0.0f;
  const std::shared_ptr<StageData> stage = DataManager::CurrentStage();
  Log::Warningf(
      "[Stage] {} did not end within the time budget ({:.2f} s of play, {} of {} crew killed, state {})",
      stage != nullptr ? stage->id : std::string("no stage"), elapsed,
      info != nullptr ? info->enemiesCount : 0, info != nullptr ? info->enemyTotal : 0,
      GameStateName(GameStateManager::CurrentState()));
  // Where every crew member stands, to see who is stuck.
  if (EnemiesManager* crew = scene().FindObjectOfType<EnemiesManager>(true)) {
    for (std::size_t i = 0; i < crew->enemies.size(); ++i) {
      const EnemyController* e = crew->enemies[i];
      // Skipped members still use up their index, so the printed numbers match positions in the
      // enemies list and may have gaps.
      if (e == nullptr || !e->gameObject()->activeInHierarchy()) continue;
      const glm::vec3 p = e->transform()->position();
      // A member without an agent is shown as heading to its own position.
      const glm::vec3 d = e->agent != nullptr ? e->agent->destination() : p;
      const FiniteState* state = e->CurrentState();
      Log::Warningf("[Stage]   crew {} at ({:.1f}, {:.1f}) heading to ({:.1f}, {:.1f}) in {}{}{}{}", i, p.x,
                    p.z, d.x, d.z, state != nullptr ? typeid(*state).name() : "no state",
                    e->isDead ? ", dead" : "", e->isTaskDone ? ", route done" : "",
                    e->isFindingDead ? ", walking to a body" : "");
    }
  }
  finished_ = true;
  sessionDone_ = true;
  exitCode_ = kExitTimeout;
  world().RequestQuit();
}

std::string StageReporter::SessionLine() const {
  const UserData* user = DataManager::UserData();
  return fmt::format("session: stages={} won={} lost={} coins={}{}", results(), won_, lost_,
                     user != nullptr ? user->totalCoin() : 0,
                     DataManager::lastSaveFailed ? " save=failed" : "");
}

// Only the first call has an effect. GiveUp must come before finished_ is set, since it returns at
// once on a finished run.
void StageReporter::Close() {
  if (closed_) return;
  closed_ = true;
  // A session without a count ends when the player closes it; one with a count must reach it.
  if (!finished_ && stagesWanted > 0 && !sessionDone_) GiveUp();
  finished_ = true;
  if (DataManager::lastSaveFailed) {
    Log::Error("[Stage] the last save failed: the progress of this run is not on disk");
    // A failed save replaces only exit code 0, so a run that timed out keeps kExitTimeout.
    if (exitCode_ == 0) exitCode_ = kExitSaveFailed;
  }
  if (sessionLine && exitCode_ != kExitNoStage) Emit(SessionLine());
}

void StageReporter::Emit(const std::string& line) {
  // The session line also passes through here, and the prefix test keeps it from replacing the
  // last result.
  if (line.starts_with("result:")) resultLine_ = line;
  Log::Info("[Stage] " + line);
  if (print != nullptr) {
    print(line);
  } else {
    std::printf("%s\n", line.c_str());
    // Output to a pipe or file is usually block-buffered, so the flush lets a reading process see
    // each line at once.
    std::fflush(stdout);
  }
}

}  // namespace lurk
