// How a weapon attacks: the kind of blow, the length of one attack cycle and the point of the
// cycle at which the blow lands. Each weapon of the weapon catalogue carries one; the impostor's
// attacking state is built from the equipped weapon's.
#pragma once

#include "game/core/AttackType.h"

namespace lurk {

struct AttackData {
  AttackType attackType = AttackType::Normal;
  float attackCircle = 1.0f;   // seconds of one attack cycle
  float attackTiming = 0.25f;  // fraction 0..1 of the cycle at which the blow lands
};

}  // namespace lurk
