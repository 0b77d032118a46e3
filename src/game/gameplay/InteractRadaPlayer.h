// A crew member's attack range: a trigger around it (on a child of the member) that only the
// impostor can enter. Entering and leaving tell the member's HUD to show or hide the attack button.
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class Character;

class InteractRadaPlayer : public Component {
 public:
  Character* character = nullptr;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace lurk
