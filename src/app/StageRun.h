// A stage or a session of stages played from the command line (or a test) through the interface
// flow: the reporter of the results, the pilot working the menus and, when a mode is given, the
// bot at the impostor's controls.
#pragma once

#include <string>

namespace lurk {

class StageReporter;
class World;

struct StageRunOptions {
  std::string stageId;   // opened from the main screen first; empty: the main screen's Play picks
  std::string autoplay;  // "", "win", "idle" or "careless"; a mode also works the menus
  int stages = 0;        // results before the session ends; 0 = one for a --stage run, else no limit
  void (*print)(const std::string& line) = nullptr;  // where the lines go (stdout when null)
};

// Adds the run to a world whose main scene is built.
StageReporter* AttachStageRun(World& world, const StageRunOptions& options);

// One stage by id from the main screen to its result.
StageReporter* AttachStageRun(World& world, const std::string& stageId, const std::string& autoplay,
                              void (*print)(const std::string& line) = nullptr);

}  // namespace lurk
