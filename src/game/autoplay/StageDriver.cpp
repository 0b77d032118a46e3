/*
 * Runs one chosen stage without a player and turns its ending into an exit code. A start-up
 * routine waits for the data, picks the stage and begins set-up; from then on the state callback
 * moves the flow, scheduling a delayed step for each waiting state and reporting on an end state.
 * Update watches the clock in parallel. Whichever ending comes first sets finished_, which shuts
 * out the others.
 */
#include "game/autoplay/StageDriver.h"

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
#include "game/screens/UIInfo.h"

namespace lurk {

void StageDriver::Start() {
  // Subscribed before the routine starts, so the state changes it causes are heard.
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &StageDriver::GameStateManager_OnStateChanged));
  StartRoutine(DoRun());
}

// The list is shared and holds a pointer to this component, so the callback must go before the
// object does.
void StageDriver::OnDestroy() { GameStateManager::OnStateChanged.RemoveAllOf(this); }

Routine StageDriver::DoRun() {
  // The data manager loads the profile and catalogues in its first frame.
  co_await NextFrame{};
  // The stage lookup below needs the catalogue, so nothing proceeds until the data exists.
  co_await Until{[] { return DataManager::gameData != nullptr; }};
  GameStateManager::LoadMain();
  GameStateManager::Idle();
  std::shared_ptr<StageData> chosen;
  if (DataManager::StagesAsset) {
    for (const auto& s : DataManager::StagesAsset->list) {
      // Null entries are skipped, and with duplicate ids the last one wins.
      if (s && s->id == stageId) chosen = s;
    }
  }
  // Reached both when the catalogue is absent and when no id matches; setting finished_ also keeps
  // Update from reporting a timeout.
  if (!chosen) {
    Log::Errorf("[Stage] no stage with id '{}' in the stage catalogue", stageId);
    finished_ = true;
    exitCode_ = kExitNoStage;
    world().RequestQuit();
    co_return;
  }
  DataManager::CurrentStage(chosen);
  GameStateManager::Init();
}

// The payload is taken by value because the routine outlives the callback whose reference it came
// from.
Routine StageDriver::DoAfter(float seconds, GameState waiting, GameState next, Payload data) {
  co_await Seconds{seconds};
  // The flow may have moved on during the wait: if Ready has given way to another state within the
  // half second, Play is not forced on it.
  if (GameStateManager::CurrentState() != waiting) co_return;
  switch (next) {
    case GameState::Play: GameStateManager::Play(); break;
    case GameState::GameOver: GameStateManager::GameOver(data); break;
    case GameState::Complete: GameStateManager::Complete(); break;
    default: break;
  }
}

void StageDriver::GameStateManager_OnStateChanged(GameState current, GameState /*last*/, const Payload& data) {
  if (finished_) return;
  switch (current) {
    case GameState::Ready:
      // Dropping the previous wait first leaves at most one delayed step pending.
      StopRoutine(pending_);
      pending_ = StartRoutine(DoAfter(kPlayDelay, GameState::Ready, GameState::Play, {}));
      break;
    case GameState::WaitGameOver:
      StopRoutine(pending_);
      pending_ = StartRoutine(DoAfter(kEndDelay, GameState::WaitGameOver, GameState::GameOver, data));
      break;
    case GameState::WaitComplete:
      StopRoutine(pending_);
      pending_ = StartRoutine(DoAfter(kEndDelay, GameState::WaitComplete, GameState::Complete, {}));
      break;
    case GameState::GameOver:
    case GameState::Complete:
      Finish(current, data);
      break;
    default:
      break;
  }
}

void StageDriver::Update() {
  // Measured on the world clock, so loading and set-up count against the limit as well as play.
  if (!finished_ && world().time().time > timeLimit) GiveUp();
}

// A win and a loss both exit with 0, since the code tells whether the stage ended, not how. The
// cause is the event's number, or "none" for a win or a payload without an event. With no info
// panel the counters print as 0, and a loss prints stars=0.
void StageDriver::Finish(GameState outcome, const Payload& cause) {
  const bool complete = outcome == GameState::Complete;
  std::string causeText = "none";
  if (!complete) {
    if (const EventID* id = cause.Get<EventID>()) causeText = std::to_string(static_cast<int>(*id));
  }
  const float elapsed = info != nullptr ? info->elapsed : 0.0f;
  const int kills = info != nullptr ? info->enemiesCount : 0;
  const int crew = info != nullptr ? info->enemyTotal : 0;
  const int tasks = info != nullptr ? info->missionCount : 0;
  const int missions = info != nullptr ? info->missionTotal : 0;
  const int stars = complete ? GameStatisticsManager::Stars() : 0;
  Emit(fmt::format("result: stage={} outcome={} cause={} time={:.2f} kills={}/{} tasks={}/{} stars={} coins={}",
                   stageId, complete ? "complete" : "gameover", causeText, elapsed, kills, crew, tasks, missions,
                   stars, GameStatisticsManager::goldEarn));
  finished_ = true;
  exitCode_ = 0;
  world().RequestQuit();
}

// Also callable from outside, so the guard keeps a result already reported from being replaced by
// the timeout code.
void StageDriver::GiveUp() {
  if (finished_) return;
  const float elapsed = info != nullptr ? info->elapsed : 0.0f;
  Log::Warningf("[Stage] {} did not end within the time budget ({:.2f} s of play, {} of {} crew killed)", stageId,
                elapsed, info != nullptr ? info->enemiesCount : 0, info != nullptr ? info->enemyTotal : 0);
  // Where every crew member stands, to see who is stuck.
  if (EnemiesManager* crew = scene().FindObjectOfType<EnemiesManager>(true)) {
    for (std::size_t i = 0; i < crew->enemies.size(); ++i) {
      const EnemyController* e = crew->enemies[i];
      if (e == nullptr) continue;
      const glm::vec3 p = e->transform()->position();
      // Without an agent the destination falls back to the member's own position, so both pairs
      // print the same.
      const glm::vec3 d = e->agent != nullptr ? e->agent->destination() : p;
      const FiniteState* state = e->CurrentState();
      Log::Warningf("[Stage]   crew {} at ({:.1f}, {:.1f}) heading to ({:.1f}, {:.1f}) in {}{}{}{}", i, p.x, p.z, d.x, d.z,
                    state != nullptr ? typeid(*state).name() : "no state",
                    e->isDead ? ", dead" : "", e->isTaskDone ? ", route done" : "",
                    e->isFindingDead ? ", walking to a body" : "");
    }
  }
  finished_ = true;
  exitCode_ = kExitTimeout;
  world().RequestQuit();
}

void StageDriver::Emit(const std::string& line) {
  resultLine_ = line;
  Log::Info("[Stage] " + line);
  if (print != nullptr) {
    print(line);
  } else {
    std::printf("%s\n", line.c_str());
    // Piped output is normally buffered, so flushing lets a reader see the line before the process
    // ends.
    std::fflush(stdout);
  }
}

}  // namespace lurk
