// Payload of OnEnemyScanDie: a crew member has seen a body.
#pragma once

#include "engine/object/Ref.h"

namespace lurk {

class GameObject;

struct MessageEnemyScanDie {
  Ref<GameObject> scanner;  // the crew member that saw the body
  Ref<GameObject> victim;   // the body
};

}  // namespace lurk
