// A crew member falling dead from a gun or bazooka hit ("Die", with "DieType" choosing the fall).
#pragma once

#include "game/gameplay/DieType.h"
#include "game/gameplay/FiniteState.h"

namespace lurk {

class DieFiniteState : public FiniteState {
 public:
  DieFiniteState(Character* character, FiniteStateMachine* machine, DieType dieType);

  DieType dieType;

  void Enter() override;
  void Exit() override;

 private:
  const int dieParam;
  const int dieTypeParam;
};

}  // namespace lurk
