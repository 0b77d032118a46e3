// The impostor's victory dance ("Victory") when the last crew member is down.
#pragma once

#include "game/gameplay/FiniteState.h"

namespace lurk {

class VictoryFiniteState : public FiniteState {
 public:
  VictoryFiniteState(Character* character, FiniteStateMachine* machine);
  void Enter() override;
  void Exit() override;

 private:
  const int victoryParam;
};

}  // namespace lurk
