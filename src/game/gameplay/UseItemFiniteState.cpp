/*
 * Triggers the animation on entry, then counts its length in updates before reporting the end.
 */
#include "game/gameplay/UseItemFiniteState.h"

#include "game/gameplay/Character.h"

namespace lurk {

UseItemFiniteState::UseItemFiniteState(Character* character, FiniteStateMachine* machine)
    : FiniteState(character, machine), useItemParam(Animator::StringToHash("UseItem")) {}

void UseItemFiniteState::Enter() {
  PostEnter();
  character->ResetMoveParams();
  character->ResetTriggerAnimation({useItemParam});
  character->TriggerAnimation(useItemParam);
  elapsed = 0.0f;
}

void UseItemFiniteState::DoUpdate() {
  // Elapsed stops growing here, so the branch stays taken until Enter sets it back to zero.
  if (elapsed >= LENGTH_ANIM_USE_ITEM) {
    Done();
  } else {
    elapsed += DeltaTime();
  }
}

void UseItemFiniteState::Exit() {
  PostExit();
  character->ResetTriggerAnimation({useItemParam});
}

}  // namespace lurk
