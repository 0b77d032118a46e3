/*
 * Holds an animation flag on between entry and exit while the inherited update runs the countdown.
 */
#include "game/gameplay/WaitingFiniteState.h"

#include "game/gameplay/Character.h"

namespace lurk {

WaitingFiniteState::WaitingFiniteState(Character* character, FiniteStateMachine* machine, float time)
    : TimerFiniteState(character, machine, time), isWaitingParam(Animator::StringToHash("IsWaiting")) {}

void WaitingFiniteState::Enter() {
  PostEnter();
  // This Enter replaces the timer's own, so without the reset a second entry would find the time
  // already up.
  ResetTimer();
  character->SetAnimationBool(isWaitingParam, true);
}

void WaitingFiniteState::Exit() {
  PostExit();
  character->SetAnimationBool(isWaitingParam, false);
}

}  // namespace lurk
