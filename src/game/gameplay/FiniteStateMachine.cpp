#include "game/gameplay/FiniteStateMachine.h"

#include "game/gameplay/FiniteState.h"

namespace lurk {

void FiniteStateMachine::Initialize(std::shared_ptr<FiniteState> startingState) {
  CurrentState = std::move(startingState);
  if (CurrentState) CurrentState->Enter();
}

void FiniteStateMachine::ChangeState(std::shared_ptr<FiniteState> newState) {
  // The old state lives until its Exit has run, even when the caller held the last reference.
  const std::shared_ptr<FiniteState> old = CurrentState;
  if (old) old->Exit();
  CurrentState = std::move(newState);
  if (CurrentState) CurrentState->Enter();
}

}  // namespace lurk
