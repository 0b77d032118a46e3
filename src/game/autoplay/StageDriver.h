// Plays one stage from the command line the way the interface flow will: main menu, the chosen
// stage made current, set-up, play half a second after Ready, and the end states one second after
// their waits (only if the flow is still waiting). When the stage has ended it prints one result
// line and asks the application to quit; a stage that does not end within the time budget ends
// the run with exit code 4.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class UIInfo;

class StageDriver : public Component {
 public:
  static constexpr int kExitTimeout = 4;
  static constexpr int kExitNoStage = 2;
  static constexpr float kPlayDelay = 0.5f;
  static constexpr float kEndDelay = 1.0f;

  std::string stageId;
  UIInfo* info = nullptr;
  // Game seconds from the start of the run before the stage counts as not ending.
  float timeLimit = 600.0f;
  // Where the result line goes (stdout by default; tests collect it).
  void (*print)(const std::string& line) = nullptr;

  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }
  const std::string& resultLine() const { return resultLine_; }

  // The result line of a run that has not ended (frame budget spent): exit code 4.
  void GiveUp();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);

 private:
  Routine DoRun();
  Routine DoAfter(float seconds, GameState waiting, GameState next, Payload data);
  void Finish(GameState outcome, const Payload& cause);
  void Emit(const std::string& line);

  bool finished_ = false;
  int exitCode_ = 0;
  std::string resultLine_;
  RoutineHandle pending_;
};

}  // namespace lurk
