// A crew member's attack range: a trigger around it (on a child of the member) that only the
// impostor can enter. The member's HUD offers the attack button while the impostor is inside and
// nothing solid stands between them (a ray against the walls, checked every fixed step while
// inside): no strike through a wall. The button is only offered during play, so whenever play
// starts or resumes the range tells the HUD again: one who walked in before play still gets it.
#pragma once

#include <cstdint>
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
  // True while the impostor is inside with a clear line to the member.
  bool Offers() const { return offered_; }
  void FixedUpdate() override;

  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);

 private:
  // Whether the impostor inside can be reached without crossing a wall.
  bool ClearLine() const;
  void Offer(bool on);

  std::vector<Ref<Collider>> inside_;
  bool offered_ = false;
  std::uint32_t wallMask_ = 0;
};

}  // namespace lurk
