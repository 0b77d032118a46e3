/*
 * Turns the joystick into a speed and a unit direction and hands both to the character's Move;
 * readings under 0.15 zero both, so a resting stick causes no drift.
 */
#include "game/gameplay/PlayerStandingFiniteState.h"

#include "game/gameplay/Character.h"
#include "game/gameplay/InputManager.h"

namespace lurk {

void PlayerStandingFiniteState::HandleInput() {
  const float joystick = InputManager::Speed();
  if (joystick >= 0.15f) {
    speed = joystick;
    const glm::vec3 d = InputManager::Director();
    const float length = glm::length(d);
    direction = length <= 0.00001f ? glm::vec3(0.0f) : d / length;
  } else {
    speed = 0.0f;
    direction = glm::vec3(0.0f);
  }
}

void PlayerStandingFiniteState::DoUpdate() { character->Move(speed, direction); }

}  // namespace lurk
