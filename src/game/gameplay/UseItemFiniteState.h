// The impostor using an item ("UseItem"); done after the 1.2 s animation, and again every frame
// until it is left.
#pragma once

#include "game/gameplay/FiniteState.h"

namespace lurk {

class UseItemFiniteState : public FiniteState {
 public:
  UseItemFiniteState(Character* character, FiniteStateMachine* machine);

  float elapsed = 0.0f;

  void Enter() override;
  void DoUpdate() override;
  void Exit() override;

 private:
  const int useItemParam;
};

}  // namespace lurk
