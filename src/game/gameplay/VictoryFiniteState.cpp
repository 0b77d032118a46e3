/*
 * Triggers the animation on entry and resets the trigger on exit. It keeps no timer and makes no
 * Done call, so the change to another state has to come from elsewhere.
 */
#include "game/gameplay/VictoryFiniteState.h"

#include "game/gameplay/Character.h"

namespace lurk {

VictoryFiniteState::VictoryFiniteState(Character* character, FiniteStateMachine* machine)
    : FiniteState(character, machine), victoryParam(Animator::StringToHash("Victory")) {}

void VictoryFiniteState::Enter() {
  PostEnter();
  character->ResetTriggerAnimation({victoryParam});
  character->TriggerAnimation(victoryParam);
}

void VictoryFiniteState::Exit() {
  PostExit();
  character->ResetTriggerAnimation({victoryParam});
}

}  // namespace lurk
