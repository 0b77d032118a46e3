/*
 * Steers a character to a fixed point and reports arrival through OnDone, leaving the next step to
 * its owner.
 */
#include "game/gameplay/EnemyStandingFiniteState.h"

#include "game/gameplay/Character.h"

namespace lurk {

EnemyStandingFiniteState::EnemyStandingFiniteState(Character* character, FiniteStateMachine* machine,
                                                   const glm::vec3& destination)
    : GroundFiniteState(character, machine), destination(destination) {}

void EnemyStandingFiniteState::Enter() {
  PostEnter();
  // A restarted route enters the same object again, so arrival has to be armed afresh.
  arrived = false;
  character->GoToPoint(destination);
}

void EnemyStandingFiniteState::DoUpdate() {
  if (!arrived && HorizontalDistance(character->tf()->position(), destination) <= STOPPING_DISTANCE) {
    Done();
    arrived = true;
  }
  character->GoToPoint(destination);
}

}  // namespace lurk
