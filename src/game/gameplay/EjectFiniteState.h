// The impostor thrown out after being caught ("Eject"); the end of a lost stage.
#pragma once

#include "game/gameplay/FiniteState.h"

namespace lurk {

class EjectFiniteState : public FiniteState {
 public:
  EjectFiniteState(Character* character, FiniteStateMachine* machine);
  void Enter() override;

 private:
  const int ejectParam;
};

}  // namespace lurk
