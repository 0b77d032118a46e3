// The configuration data made with the game: it carries the GameConfig the data manager serves.
#pragma once

#include "game/data/GameConfig.h"

namespace lurk {

struct ConfigAsset {
  GameConfig gameConfig;
};

}  // namespace lurk
