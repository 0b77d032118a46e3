// A crew member walking to a point (and then standing there, still steering to it every frame).
// OnDone is called once, on arrival within half a metre.
#pragma once

#include <glm/glm.hpp>

#include "game/gameplay/GroundFiniteState.h"

namespace lurk {

class EnemyStandingFiniteState : public GroundFiniteState {
 public:
  EnemyStandingFiniteState(Character* character, FiniteStateMachine* machine, const glm::vec3& destination);

  glm::vec3 destination;
  bool arrived = false;

  void Enter() override;
  void DoUpdate() override;
};

}  // namespace lurk
