/*
 * Triggers the eject animation on entry, after the movement parameters are reset.
 */
#include "game/gameplay/EjectFiniteState.h"

#include "game/gameplay/Character.h"

namespace lurk {

EjectFiniteState::EjectFiniteState(Character* character, FiniteStateMachine* machine)
    : FiniteState(character, machine), ejectParam(Animator::StringToHash("Eject")) {}

void EjectFiniteState::Enter() {
  PostEnter();
  character->ResetMoveParams();
  // Clears any earlier request first, so the trigger set next is a fresh one.
  character->ResetTriggerAnimation({ejectParam});
  character->TriggerAnimation(ejectParam);
}

}  // namespace lurk
