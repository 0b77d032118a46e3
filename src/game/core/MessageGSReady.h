// Payload of the Ready game-state request: the totals of the stage that has just been set up.
// Read by the stage information panel; never posted on the bus.
#pragma once

#include <cstdint>

namespace lurk {

struct MessageGSReady {
  std::int32_t stageIndex = 0;    // the current stage's index
  std::int32_t enemyTotal = 0;    // crew members spawned
  std::int32_t missionTotal = 0;  // tasks the crew must finish to win
};

}  // namespace lurk
