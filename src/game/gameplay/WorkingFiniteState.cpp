/*
 * Runs the inherited countdown only near the spot where the state was entered, and otherwise
 * steers the character back there.
 */
#include "game/gameplay/WorkingFiniteState.h"

#include "game/gameplay/Character.h"

namespace lurk {

WorkingFiniteState::WorkingFiniteState(Character* character, FiniteStateMachine* machine, float time,
                                       WorkType workType)
    : TimerFiniteState(character, machine, time),
      workType(workType),
      isWorkingParam(Animator::StringToHash("IsWorking")) {}

void WorkingFiniteState::Enter() {
  PostEnter();
  ResetTimer();
  character->SetAnimationBool(isWorkingParam, true);
  origin = character->tf()->position();
}

void WorkingFiniteState::DoUpdate() {
  // Walking back neither advances nor resets the timer: pushed away after 3 s of 5, the character
  // returns with 2 s left.
  if (HorizontalDistance(character->tf()->position(), origin) <= STOPPING_DISTANCE) {
    character->ResetMoveParams();
    UpdateTimer();
  } else {
    character->GoToPoint(origin);
  }
}

void WorkingFiniteState::Exit() {
  PostExit();
  character->SetAnimationBool(isWorkingParam, false);
}

}  // namespace lurk
