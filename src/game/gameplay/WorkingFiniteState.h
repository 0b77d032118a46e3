// Doing a task at a work point for a while ("IsWorking" on). A character pushed more than half a
// metre off the spot walks back first; the task's clock only runs while it is on the spot.
#pragma once

#include <glm/glm.hpp>

#include "game/gameplay/TimerFiniteState.h"
#include "game/gameplay/WorkType.h"

namespace lurk {

class WorkingFiniteState : public TimerFiniteState {
 public:
  WorkingFiniteState(Character* character, FiniteStateMachine* machine, float time, WorkType workType);

  WorkType workType;
  glm::vec3 origin{0.0f};

  void Enter() override;
  void DoUpdate() override;
  void Exit() override;

 private:
  const int isWorkingParam;
};

}  // namespace lurk
