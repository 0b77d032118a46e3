// A character's own small state machine: one current state at a time. The machine shares ownership
// of its current state, so a state that replaces itself from inside its own update stays alive
// until that update returns.
#pragma once

#include <memory>

namespace lurk {

class FiniteState;

class FiniteStateMachine {
 public:
  std::shared_ptr<FiniteState> CurrentState;

  // Makes the state current and enters it; nothing is exited.
  void Initialize(std::shared_ptr<FiniteState> startingState);
  // Exits the current state (if any), then makes the new one current and enters it.
  void ChangeState(std::shared_ptr<FiniteState> newState);
  // No state current; the old one is not exited.
  void Clear() { CurrentState.reset(); }
};

}  // namespace lurk
