/*
 * Works in two phases: updates first add up the animation time, then a single update hides the
 * mesh and starts a linear tween to the destination. From there the tween moves the character and
 * reports the end.
 */
#include "game/gameplay/TeleportingInFiniteState.h"

#include <functional>

#include "engine/app/World.h"
#include "game/gameplay/Character.h"

namespace lurk {

TeleportingInFiniteState::TeleportingInFiniteState(Character* character, FiniteStateMachine* machine,
                                                   float movingTime, const glm::vec3& destination)
    : FiniteState(character, machine),
      movingTime(movingTime),
      destination(destination),
      teleportInParam(Animator::StringToHash("TeleportIn")) {}

void TeleportingInFiniteState::Enter() {
  PostEnter();
  character->ResetMoveParams();
  character->ResetTriggerAnimation({teleportInParam});
  character->TriggerAnimation(teleportInParam);
  // Both fields go back to their start values so that a second entry plays the animation and moves
  // again.
  moving = false;
  elapsed = 0.0f;
}

void TeleportingInFiniteState::DoUpdate() {
  if (elapsed < LENGTH_ANIM_TELEPORT) {
    elapsed += DeltaTime();
    return;
  }
  // Without this check each later update would start another tween.
  if (moving) return;
  character->TurnMesh(false);
  moving = true;
  // The tween reaches the character through a weak reference: a character destroyed mid-move is
  // simply no longer moved.
  const Ref<Character> owner(character);
  // The callback is copied, so the tween needs neither this state object nor its current OnDone
  // when it completes.
  std::function<void()> done = OnDone;
  character->world()
      .tweens()
      .To([owner] { return owner ? owner->transform()->position() : glm::vec3(0.0f); },
          [owner](glm::vec3 p) {
            if (owner) owner->transform()->SetPosition(p);
          },
          destination, movingTime)
      .SetEase(Ease::Linear)
      .SetTarget(character->transform())
      .OnComplete([owner, done] {
        if (owner && done) done();
      });
}

void TeleportingInFiniteState::Exit() {
  PostExit();
  character->TurnMesh(true);
}

}  // namespace lurk
