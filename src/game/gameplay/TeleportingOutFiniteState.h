// Coming out of a vent: 0.75 s of "TeleportOut", then done (every frame until it is left).
#pragma once

#include "game/gameplay/FiniteState.h"

namespace lurk {

class TeleportingOutFiniteState : public FiniteState {
 public:
  TeleportingOutFiniteState(Character* character, FiniteStateMachine* machine);

  float elapsed = 0.0f;

  void Enter() override;
  void DoUpdate() override;

 private:
  const int teleportOutParam;
};

}  // namespace lurk
