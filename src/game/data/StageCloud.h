// The compact record of one stage for publishing the stage list remotely.
#pragma once

#include <string>

#include "game/data/UnlockType.h"

namespace lurk {

struct StageCloud {
  int index = 1;
  std::string name;
  std::string id;
  std::string description;
  bool publish = true;
  int unlockPrice = 1;
  UnlockType unlockType = UnlockType::Star;
};

}  // namespace lurk
