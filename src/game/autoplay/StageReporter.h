// Reports how the stages of a command-line run end: one result line each time the flow reaches
// GameOver or Complete, the session line at the end, and the run's exit code. It requests no
// state itself; the interface flow plays the stages. A stage that does not end within the time
// budget (or the frame budget of the run) ends the run with exit code 4 and no result line.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class GameCoreManager;
class UIInfo;

class StageReporter : public Component {
 public:
  static constexpr int kExitTimeout = 4;
  static constexpr int kExitNoStage = 2;
  // The stage asked for (or the next one) has a broken template: its error, no result line.
  static constexpr int kExitBrokenStage = 6;
  // The run's last save failed: what it printed is not on disk.
  static constexpr int kExitSaveFailed = 5;

  // Results after which the session is over (0 = no limit).
  int stagesWanted = 1;
  // Print "session: ..." when the run ends (--autoplay or --stages).
  bool sessionLine = false;
  // Game seconds a stage may take, counted from the start of the run or the previous result.
  float timeLimit = 600.0f;
  UIInfo* info = nullptr;
  // Where the lines go (stdout by default; tests collect them).
  void (*print)(const std::string& line) = nullptr;

  // Every result wanted has been reported (the session may now end), or the run gave up.
  bool sessionDone() const { return sessionDone_; }
  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }
  int results() const { return won_ + lost_; }
  int won() const { return won_; }
  int lost() const { return lost_; }
  const std::string& resultLine() const { return resultLine_; }

  // The stage asked for is not in the catalogue: exit code 2.
  void RejectStage(const std::string& stageId);
  // The stage in progress did not end in time: a warning, no result line, exit code 4.
  void GiveUp();
  // The stage could not be set up: its error, no result line, exit code 6.
  void Refuse(const std::string& error);
  // The run is over: gives up on an unfinished stage, turns a failed last save into exit code 5
  // (" save=failed" on the session line) and prints the session line.
  void Close();
  // The session line as it reads now.
  std::string SessionLine() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);

 private:
  void Report(GameState outcome, const Payload& cause);
  void Emit(const std::string& line);

  bool sessionDone_ = false;
  bool finished_ = false;
  bool closed_ = false;
  int exitCode_ = 0;
  int won_ = 0;
  int lost_ = 0;
  int coinsAtWait_ = -1;  // the stage's coins while it was ending, before the result screen pays
  double stageStart_ = 0.0;
  std::string resultLine_;
  Ref<GameCoreManager> core_;
};

}  // namespace lurk
