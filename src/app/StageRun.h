// One stage played from the command line (or a test): the stage driver on the main scene and,
// when a mode is given, the bot at the impostor's controls.
#pragma once

#include <string>

namespace lurk {

class StageDriver;
class World;

// Adds the driver for `stageId` to a world whose main scene is built; `autoplay` is "", "win",
// "idle" or "careless". The driver prints its result line through `print` when one is given.
StageDriver* AttachStageRun(World& world, const std::string& stageId, const std::string& autoplay,
                            void (*print)(const std::string& line) = nullptr);

}  // namespace lurk
