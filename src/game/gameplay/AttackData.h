// One weapon's attack: the kind of blow, the seconds of one attack cycle and the fraction of the
// cycle at which the blow lands. The equipped weapon's catalogue item supplies it.
#pragma once

#include "game/core/AttackType.h"

namespace lurk {

struct AttackData {
  AttackType attackType = AttackType::Normal;
  float attackCircle = 1.0f;
  float attackTiming = 0.25f;
};

}  // namespace lurk
