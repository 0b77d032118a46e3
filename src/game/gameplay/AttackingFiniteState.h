// One attack cycle of the impostor's weapon: "Attack" with "AttackType", the blow (OnAttack) when
// the cycle reaches the weapon's timing, OnDone when the cycle is over. Moving the joystick cancels
// the attack at any moment ("InteruptAttack"); a blow whose timing has not come yet never lands.
#pragma once

#include <functional>

#include "game/core/AttackType.h"
#include "game/gameplay/AttackData.h"
#include "game/gameplay/TimerFiniteState.h"

namespace lurk {

class AttackingFiniteState : public TimerFiniteState {
 public:
  AttackingFiniteState(Character* character, FiniteStateMachine* machine, const AttackData& data);

  AttackType attackType;
  float attackTiming;  // fraction 0..1 of the cycle
  bool attacked = false;
  std::function<void(AttackType)> OnAttack;
  // Turns the attacker to its target every frame until the blow; the player controller sets it.
  std::function<void()> LookAtTarget;

  void Enter() override;
  void DoUpdate() override;
  void Exit() override;

 private:
  const int attackParam;
  const int attackTypeParam;
  const int interuptAttackParam;
};

}  // namespace lurk
