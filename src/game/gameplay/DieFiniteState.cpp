/*
 * Plays the fall on entry, with the kind of death passed to the animator as a number, and clears
 * the trigger on exit.
 */
#include "game/gameplay/DieFiniteState.h"

#include "game/gameplay/Character.h"

namespace lurk {

DieFiniteState::DieFiniteState(Character* character, FiniteStateMachine* machine, DieType dieType)
    : FiniteState(character, machine),
      dieType(dieType),
      dieParam(Animator::StringToHash("Die")),
      dieTypeParam(Animator::StringToHash("DieType")) {}

void DieFiniteState::Enter() {
  PostEnter();
  character->ResetMoveParams();
  // Drops a request left over from before, so only this one counts.
  character->ResetTriggerAnimation({dieParam});
  character->TriggerAnimation(dieParam);
  character->SetAnimationFloat(dieTypeParam, static_cast<int>(dieType));
}

void DieFiniteState::Exit() {
  PostExit();
  // A trigger not yet consumed could otherwise start the fall later.
  character->ResetTriggerAnimation({dieParam});
}

}  // namespace lurk
