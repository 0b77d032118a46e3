// The impostor standing or walking with the joystick: each frame it reads the joystick and moves.
#pragma once

#include <glm/glm.hpp>

#include "game/gameplay/GroundFiniteState.h"

namespace lurk {

class PlayerStandingFiniteState : public GroundFiniteState {
 public:
  using GroundFiniteState::GroundFiniteState;

  float speed = 0.0f;
  glm::vec3 direction{0.0f};

  void HandleInput() override;
  void DoUpdate() override;
};

}  // namespace lurk
