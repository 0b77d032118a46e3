// A crew member's attack range: a trigger around it (on a child of the member) that only the
// impostor can enter. Entering and leaving tell the member's HUD to show or hide the attack button.
// The button is only offered during play, so whenever play starts or resumes the range tells the
// HUD again when the impostor is inside: one who walked in before play still gets the button.
#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class Character;
class Collider;

class InteractRadaPlayer : public Component {
 public:
  Character* character = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // True while a collider that entered the range has not left it (and still exists).
  bool HoldsPlayer() const;

  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);

 private:
  std::vector<Ref<Collider>> inside_;
};

}  // namespace lurk
