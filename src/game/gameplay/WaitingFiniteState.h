// Standing still for a while ("IsWaiting" on while it lasts).
#pragma once

#include "game/gameplay/TimerFiniteState.h"

namespace lurk {

class WaitingFiniteState : public TimerFiniteState {
 public:
  WaitingFiniteState(Character* character, FiniteStateMachine* machine, float time);
  void Enter() override;
  void Exit() override;

 private:
  const int isWaitingParam;
};

}  // namespace lurk
