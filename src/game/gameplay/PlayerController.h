// The impostor: walks with the joystick on a body that walls stop, strikes the crew member whose
// attack button was pressed (dashing in with close-combat weapons), travels through vents, uses
// items and plays its endings. It owns one object per state and switches between them; the stage
// controller calls the operations below.
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Payload.h"
#include "game/gameplay/AttackData.h"
#include "game/gameplay/AttackingFiniteState.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/EjectFiniteState.h"
#include "game/gameplay/PlayerStandingFiniteState.h"
#include "game/gameplay/ScareFiniteState.h"
#include "game/gameplay/UseItemFiniteState.h"
#include "game/gameplay/VictoryFiniteState.h"
#include "game/gameplay/WaitingFiniteState.h"

namespace lurk {

class PlayerController : public Character {
 public:
  static constexpr float kWaitAfterReset = 0.5f;
  static constexpr float kDashPointFraction = 0.75f;  // of the way to the victim
  static constexpr float kDashPointSearch = 0.2f;     // metres around that point
  static constexpr float kDashWallGap = 0.45f;        // a dash stops this far short of a wall
  static constexpr float kMinDashDistance = 0.5f;     // horizontal metres
  static constexpr float kResetMoveTime = 0.5f;

  PlayerController();

  float maxSpeed = 5.0f;
  float attackDashTime = 0.25f;
  float teleportMoveTime = 0.5f;
  Ref<GameObject> victoryGroup;

  std::shared_ptr<PlayerStandingFiniteState> standingState;
  std::shared_ptr<AttackingFiniteState> attackingState;
  std::shared_ptr<WaitingFiniteState> waitingState;
  std::shared_ptr<VictoryFiniteState> victoryState;
  std::shared_ptr<EjectFiniteState> ejectState;
  std::shared_ptr<ScareFiniteState> scareState;
  std::shared_ptr<UseItemFiniteState> useItemState;

  glm::vec3 velocity{0.0f};  // the body's velocity before the last Move
  Ref<GameObject> target;    // the crew member being attacked

  // The equipped weapon's attack (the default bare-hand attack when no weapon is equipped).
  static AttackData EquippedAttackData();

  // Builds the state objects and starts standing (once per load of the main screen).
  void DoLoad();
  // Before every stage: a fresh attack from the equipped weapon, the animator back to its
  // defaults, the victory decoration hidden, a short wait, and back to the local origin.
  void ResetAll() override;
  void Move(float speed, const glm::vec3& director) override;
  // The impostor is never walked to a point; calling this is a programming error.
  void GoToPoint(const glm::vec3& destination) override;
  // Through a vent to `destination`; ignored unless standing. `onDone` runs on arrival.
  void TeleportTo(const glm::vec3& destination, std::function<void()> onDone = {});
  void Victory() override;
  void Eject();
  void Scare();
  void UseItem();
  // Faces the target horizontally (no target: unchanged).
  void LookAtTarget();
  // One attack of `attackData` without a victim, as the shop's weapon preview.
  Routine DoPreviewAttack(AttackData attackData);
  void PreviewAttack(const AttackData& attackData);

  bool loaded() const { return standingState != nullptr; }
  bool IsAttacking() const;
  // Going into, through or out of a vent: no strike is offered or taken until the trip is over.
  bool InVent() const;
  // Won, ejected or scared: the stage is over for the impostor until the next reset, and no item,
  // vent or attack changes that pose.
  bool IsInFinalPose() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnUIAttackClickHandle(const Payload& data);
  void OnAttack(AttackType attackType);
  glm::vec3 DashEnd(const glm::vec3& from, const glm::vec3& to) const;
  void ShowVictoryGroup(bool on);
  void KillMoveTweens();
  void ChangeTo(const std::shared_ptr<FiniteState>& state);

  const int interuptAttackParam;
};

}  // namespace lurk
