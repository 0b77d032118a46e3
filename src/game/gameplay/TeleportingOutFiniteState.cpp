/*
 * Starts the animation on entry and counts its length in updates, without moving the character.
 */
#include "game/gameplay/TeleportingOutFiniteState.h"

#include "game/gameplay/Character.h"

namespace lurk {

TeleportingOutFiniteState::TeleportingOutFiniteState(Character* character, FiniteStateMachine* machine)
    : FiniteState(character, machine), teleportOutParam(Animator::StringToHash("TeleportOut")) {}

void TeleportingOutFiniteState::Enter() {
  PostEnter();
  character->ResetMoveParams();
  character->ResetTriggerAnimation({teleportOutParam});
  character->TriggerAnimation(teleportOutParam);
  elapsed = 0.0f;
}

void TeleportingOutFiniteState::DoUpdate() {
  // The test comes before the addition: with 0.25 s frames three updates reach 0.75 and the fourth
  // calls Done.
  if (elapsed >= LENGTH_ANIM_TELEPORT) {
    Done();
  } else {
    elapsed += DeltaTime();
  }
}

}  // namespace lurk
