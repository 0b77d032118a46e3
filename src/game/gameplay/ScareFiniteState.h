// A character frightened by something at a point: it plays "Scare" and turns towards the point. A
// point whose height is exactly -1 means "do not turn".
#pragma once

#include <glm/glm.hpp>

#include "game/gameplay/FiniteState.h"

namespace lurk {

class ScareFiniteState : public FiniteState {
 public:
  ScareFiniteState(Character* character, FiniteStateMachine* machine, const glm::vec3& lookAt);

  glm::vec3 direction{0.0f};  // horizontal, unit length or zero

  void Enter() override;
  void DoUpdate() override;

 private:
  const int scareParam;
};

}  // namespace lurk
