// Payload of OnAttackTarget: the player's blow that landed. Built by the poster for each post.
#pragma once

#include "engine/object/Ref.h"
#include "game/core/AttackType.h"

namespace lurk {

class GameObject;

struct MessageAttack {
  AttackType attackType = AttackType::Normal;
  Ref<GameObject> attacker;  // the attacking character's scene object
  Ref<GameObject> victim;    // the scene object being hit
};

}  // namespace lurk
