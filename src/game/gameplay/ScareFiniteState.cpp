/*
 * Fixes a horizontal facing once, at construction, then triggers the animation on entry and eases
 * the character's forward towards that facing on each update.
 */
#include "game/gameplay/ScareFiniteState.h"

#include <algorithm>

#include "game/gameplay/Character.h"

namespace lurk {

ScareFiniteState::ScareFiniteState(Character* character, FiniteStateMachine* machine, const glm::vec3& lookAt)
    : FiniteState(character, machine), scareParam(Animator::StringToHash("Scare")) {
  if (lookAt.y == -1.0f) return;
  glm::vec3 d = lookAt - character->transform()->position();
  d.y = 0.0f;
  const float length = glm::length(d);
  direction = length <= 0.00001f ? glm::vec3(0.0f) : d / length;
}

void ScareFiniteState::Enter() {
  PostEnter();
  character->TriggerAnimation(scareParam);
}

void ScareFiniteState::DoUpdate() {
  if (glm::length(direction) <= 0.1f) return;
  // At 60 frames a second t is about 0.17, a sixth of the remaining turn; the clamp keeps a long
  // frame from overshooting.
  const float t = std::clamp(DeltaTime() * 10.0f, 0.0f, 1.0f);
  const glm::vec3 forward = character->tf()->forward();
  character->SetForward(forward + (direction - forward) * t);
}

}  // namespace lurk
