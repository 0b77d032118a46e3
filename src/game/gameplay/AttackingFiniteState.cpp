/*
 * Runs one attack from Enter to Exit, with the base class keeping the cycle's time. Each DoUpdate
 * advances the timer, lands the blow when due, then checks whether movement cancels the attack.
 */
#include "game/gameplay/AttackingFiniteState.h"

#include "game/gameplay/Character.h"
#include "game/gameplay/InputManager.h"

namespace lurk {

namespace {
// Defaults for the two callbacks, so the state also runs before anyone sets them.
void NoBlow(AttackType) {}
void NoTurn() {}
}  // namespace

AttackingFiniteState::AttackingFiniteState(Character* character, FiniteStateMachine* machine,
                                           const AttackData& data)
    : TimerFiniteState(character, machine, data.attackCircle),
      attackType(data.attackType),
      attackTiming(data.attackTiming),
      OnAttack(&NoBlow),
      LookAtTarget(&NoTurn),
      attackParam(Animator::StringToHash("Attack")),
      attackTypeParam(Animator::StringToHash("AttackType")),
      interuptAttackParam(Animator::StringToHash("InteruptAttack")) {}

void AttackingFiniteState::Enter() {
  PostEnter();
  ResetTimer();
  attacked = false;
  character->SetAnimationFloat(attackTypeParam, static_cast<int>(attackType));
  character->ResetTriggerAnimation({attackParam, interuptAttackParam});
  character->TriggerAnimation(attackParam);
}

void AttackingFiniteState::DoUpdate() {
  UpdateTimer();
  if (!attacked) {
    // With a timing of 0.25 and a cycle of 1 second, the blow lands a quarter of a second in.
    if (attackTiming <= process()) {
      attacked = true;
      if (OnAttack) OnAttack(attackType);
    }
    if (LookAtTarget) LookAtTarget();
  }
  // Checked after the blow, so when both fall in the same frame the blow still lands.
  if (InputManager::Speed() > 0.15f) {
    character->TriggerAnimation(interuptAttackParam);
    isTimeOut = true;
    Done();
  }
}

void AttackingFiniteState::Exit() {
  PostExit();
  character->ResetTriggerAnimation({attackParam});
}

}  // namespace lurk
