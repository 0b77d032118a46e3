// A character state on the floor, standing or walking; leaving it stops the character.
#pragma once

#include "game/gameplay/FiniteState.h"

namespace lurk {

class GroundFiniteState : public FiniteState {
 public:
  using FiniteState::FiniteState;
  void Exit() override;
};

}  // namespace lurk
