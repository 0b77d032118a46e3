// Going into a vent: 0.75 s of "TeleportIn", then the mesh hides and the character slides to the
// destination in the moving time; OnDone when it gets there. Leaving the state shows the mesh again.
#pragma once

#include <glm/glm.hpp>

#include "game/gameplay/FiniteState.h"

namespace lurk {

class TeleportingInFiniteState : public FiniteState {
 public:
  TeleportingInFiniteState(Character* character, FiniteStateMachine* machine, float movingTime,
                           const glm::vec3& destination);

  float movingTime;
  glm::vec3 destination;
  bool moving = false;
  float elapsed = 0.0f;

  void Enter() override;
  void DoUpdate() override;
  void Exit() override;

 private:
  const int teleportInParam;
};

}  // namespace lurk
