/*
 * Runs the impostor as a state machine: the public operations pick a state, and OnDone callbacks
 * lead the passing ones back to standing. DoLoad builds the lasting states, ResetAll adds the
 * attack state for the equipped weapon, and vent trips and weapon previews create theirs on
 * demand. An attack click sets the target and enters the attack state, which holds callbacks to
 * LookAtTarget and OnAttack. The slides and turns started here are tweens that name the transform
 * as their target, so a reset can kill them together.
 */
#include "game/gameplay/PlayerController.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/app/World.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/EventDispatcher.h"
#include "game/core/MessageAttack.h"
#include "game/data/DataManager.h"
#include "game/data/WeaponData.h"
#include "game/data/WeaponsAsset.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/TeleportingInFiniteState.h"
#include "game/gameplay/TeleportingOutFiniteState.h"

namespace lurk {

namespace {
// The player's own turn at the end of a reset and of the victory: facing the camera.
const glm::vec3 kFacingCamera(0.0f, -180.0f, 0.0f);
// A scare point whose height is -1 tells the scare state not to turn.
const glm::vec3 kNoTurn(0.0f, -1.0f, 0.0f);

// Depends on the order of AttackType: values up to and including Katana count as close combat, so
// a new type's place in the enum decides whether it dashes.
bool IsClose(AttackType type) { return static_cast<int>(type) <= static_cast<int>(AttackType::Katana); }
}  // namespace

PlayerController::PlayerController() : interuptAttackParam(Animator::StringToHash("InteruptAttack")) {}

AttackData PlayerController::EquippedAttackData() {
  const std::shared_ptr<WeaponData> weapon = DataManager::CurrentWeapon();
  return weapon ? weapon->attackData : AttackData{};
}

// attackingState is not built here but in ResetAll, so it is still null between a load and the
// first reset; the attack click handler checks for that.
void PlayerController::DoLoad() {
  standingState = std::make_shared<PlayerStandingFiniteState>(this, &fsm);
  waitingState = std::make_shared<WaitingFiniteState>(this, &fsm, kWaitAfterReset);
  waitingState->OnDone = [this] { ChangeTo(standingState); };
  victoryState = std::make_shared<VictoryFiniteState>(this, &fsm);
  ejectState = std::make_shared<EjectFiniteState>(this, &fsm);
  scareState = std::make_shared<ScareFiniteState>(this, &fsm, kNoTurn);
  useItemState = std::make_shared<UseItemFiniteState>(this, &fsm);
  useItemState->OnDone = [this] { ChangeTo(standingState); };
  fsm.Initialize(standingState);
}

void PlayerController::ChangeTo(const std::shared_ptr<FiniteState>& state) {
  if (state) fsm.ChangeState(state);
}

// Tested by type because a weapon preview runs an attack state of its own, which a comparison with
// attackingState would miss. InVent does the same, as vent states are made afresh for each trip.
bool PlayerController::IsAttacking() const {
  return dynamic_cast<const AttackingFiniteState*>(CurrentState()) != nullptr;
}

bool PlayerController::InVent() const {
  const FiniteState* now = CurrentState();
  return dynamic_cast<const TeleportingInFiniteState*>(now) != nullptr ||
         dynamic_cast<const TeleportingOutFiniteState*>(now) != nullptr;
}

bool PlayerController::IsInFinalPose() const {
  const FiniteState* now = CurrentState();
  // The null check is needed: before DoLoad the three state pointers are null too, and a null
  // current state would compare equal to them.
  return now != nullptr && (now == victoryState.get() || now == ejectState.get() || now == scareState.get());
}

void PlayerController::KillMoveTweens() { world().tweens().Kill(static_cast<const void*>(transform())); }

void PlayerController::ResetAll() {
  // A reset before the main screen loaded (the states do not exist yet) builds them first.
  if (!loaded()) DoLoad();
  ResetMoveParams();
  // Rebuilt at every reset because the attack data is handed over at construction: a weapon
  // equipped later takes effect at the next reset.
  attackingState = std::make_shared<AttackingFiniteState>(this, &fsm, EquippedAttackData());
  attackingState->OnDone = [this] { ChangeTo(standingState); };
  attackingState->OnAttack = [this](AttackType type) { OnAttack(type); };
  attackingState->LookAtTarget = [this] { LookAtTarget(); };
  if (anim != nullptr) anim->Rebind();
  ShowVictoryGroup(false);
  // A dash, a vent slide or a victory turn still running from the last stage must not finish
  // (and show the victory decoration) after the reset.
  KillMoveTweens();
  ChangeTo(waitingState);

  Transform* t = transform();
  const Ref<PlayerController> self(this);
  world()
      .tweens()
      .To([self] { return self ? self->transform()->localPosition : glm::vec3(0.0f); },
          [self](glm::vec3 p) {
            if (self) self->transform()->localPosition = p;
          },
          glm::vec3(0.0f), kResetMoveTime)
      .SetTarget(t);
  const glm::quat to = QuatFromEulerDegrees(kFacingCamera);
  // The turn starts only after the 0.5 s slide, so its starting rotation is read again in OnStart.
  // The shared pointer lets that callback hand the fresh value to the update callback; a copy in
  // each would leave the slerp with the old one.
  auto from = std::make_shared<glm::quat>(t->localRotation);
  world()
      .tweens()
      .Progress(
          [self, from, to](float u) {
            if (self) self->transform()->localRotation = glm::slerp(*from, to, u);
          },
          kResetMoveTime)
      .SetDelay(kResetMoveTime)
      .OnStart([self, from] {
        if (self) *from = self->transform()->localRotation;
      })
      .SetTarget(t);
}

void PlayerController::Move(float speed, const glm::vec3& director) {
  if (rigid != nullptr) {
    // Only the vertical part of the old velocity is kept, so falling goes on while the horizontal
    // part is replaced. With maxSpeed 5, a speed of 0.5 along a unit direction gives 2.5.
    velocity = rigid->velocity();
    rigid->SetVelocity(glm::vec3(0.0f, velocity.y, 0.0f) + director * speed * maxSpeed);
  }
  // A direction of almost zero length keeps the current facing, so letting go of the joystick does
  // not turn the figure.
  if (glm::length(director) > 0.1f) SetForward(director);
  SetAnimationFloat(speedParam, speed);
}

void PlayerController::GoToPoint(const glm::vec3& /*destination*/) {
  throw std::logic_error("PlayerController::GoToPoint is not implemented");
}

// Chains two states made for this trip: in, then out, then onDone, then standing. Since standing
// comes back only after onDone, a TeleportTo made directly from that callback is ignored.
void PlayerController::TeleportTo(const glm::vec3& destination, std::function<void()> onDone) {
  if (!standingState || CurrentState() != standingState.get()) return;
  auto in = std::make_shared<TeleportingInFiniteState>(this, &fsm, teleportMoveTime, destination);
  auto out = std::make_shared<TeleportingOutFiniteState>(this, &fsm);
  out->OnDone = [this, onDone = std::move(onDone)] {
    if (onDone) onDone();
    ChangeTo(standingState);
  };
  in->OnDone = [this, out] { ChangeTo(out); };
  ChangeTo(in);
}

void PlayerController::Victory() {
  ChangeTo(victoryState);
  Transform* t = transform();
  const Ref<PlayerController> self(this);
  // Read at once, as this turn has no delay, unlike the one in ResetAll.
  const glm::quat from = t->localRotation;
  const glm::quat to = QuatFromEulerDegrees(kFacingCamera);
  world()
      .tweens()
      .Progress(
          [self, from, to](float u) {
            if (self) self->transform()->localRotation = glm::slerp(from, to, u);
          },
          0.5f)
      .SetTarget(t)
      .OnComplete([self] {
        if (self) self->ShowVictoryGroup(true);
      });
}

void PlayerController::Eject() { ChangeTo(ejectState); }
void PlayerController::Scare() { ChangeTo(scareState); }
void PlayerController::UseItem() {
  if (IsInFinalPose()) return;
  ChangeTo(useItemState);
}

void PlayerController::LookAtTarget() {
  const GameObject* victim = target.Get();
  if (victim == nullptr) return;
  SetForward(victim->transform().position() - transform()->position());
}

// Takes the attack data by value because the coroutine is suspended for a frame, and a reference
// could outlive the caller's object. The interrupt trigger is set before that wait, and the new
// attack state is entered after it. When the attack is done, the waiting state leads back to
// standing.
Routine PlayerController::DoPreviewAttack(AttackData attackData) {
  target = nullptr;
  TriggerAnimation(interuptAttackParam);
  co_await EndOfFrame{};
  auto preview = std::make_shared<AttackingFiniteState>(this, &fsm, attackData);
  preview->OnDone = [this] { ChangeTo(waitingState); };
  ChangeTo(preview);
}

void PlayerController::PreviewAttack(const AttackData& attackData) {
  if (!loaded()) DoLoad();
  StartRoutine(DoPreviewAttack(attackData));
}

void PlayerController::OnEnable() {
  RegisterListener(this, EventID::OnUIAttackClick,
                   EventCallback(this, &PlayerController::OnUIAttackClickHandle));
  ShowVictoryGroup(false);
}

void PlayerController::OnDisable() {
  RemoveListener(this, EventID::OnUIAttackClick,
                 EventCallback(this, &PlayerController::OnUIAttackClickHandle));
}

void PlayerController::OnDestroy() {
  // Goes through TryInstance because the dispatcher may already be gone when the object is
  // destroyed.
  if (EventDispatcher* bus = EventDispatcher::TryInstance()) bus->RemoveAllListenersOf(this);
}

void PlayerController::OnUIAttackClickHandle(const Payload& data) {
  if (!attackingState || IsAttacking() || IsInFinalPose()) return;
  // A trip through a vent runs to its end: the impostor cannot strike from inside the duct.
  if (InVent()) return;
  const Ref<GameObject>* victim = data.Get<Ref<GameObject>>();
  GameObject* victimObject = victim != nullptr ? victim->Get() : nullptr;
  if (victimObject == nullptr) return;
  // Set before the state change, since LookAtTarget and OnAttack both read target and do nothing
  // without one.
  target = victimObject;
  ChangeTo(attackingState);

  const glm::vec3 from = transform()->position();
  const glm::vec3 to = victimObject->transform().position();
  const NavMeshWorld* nav = world().GetService<NavMeshWorld>();
  // The attack state is already entered, so returning here or at the failed sample below skips
  // just the dash and the final turn.
  if (nav == nullptr) return;
  const auto hit = nav->SamplePosition(from + (to - from) * kDashPointFraction, kDashPointSearch);
  if (!hit) return;
  const glm::vec3 end = DashEnd(from, hit->position);
  // For a victim 4 m away the sampled point lies about 3 m ahead and a close weapon dashes there;
  // at 0.6 m it lies about 0.45 m ahead, under the 0.5 m minimum, and the strike happens on the
  // spot.
  if (HorizontalDistance(end, from) > kMinDashDistance && IsClose(attackingState->attackType)) {
    const Ref<PlayerController> self(this);
    world()
        .tweens()
        .To(from, end, attackDashTime,
            [self](glm::vec3 p) {
              if (self) self->transform()->SetPosition(p);
            })
        .SetTarget(transform())
        .OnComplete([self] {
          if (self) self->ResetMoveParams();
        });
  }
  const glm::vec3 dir = to - from;
  if (glm::length(dir) > 0.00001f) transform()->LookAt(to);
}

// The dash is a straight slide that ignores the physics: it ends short of the first wall on its way.
glm::vec3 PlayerController::DashEnd(const glm::vec3& from, const glm::vec3& to) const {
  const PhysicsWorld* physics = world().GetService<PhysicsWorld>();
  glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
  const float length = glm::length(d);
  if (physics == nullptr || length < 1e-5f) return to;
  d /= length;
  RaycastHit wall;
  // The ray reaches one gap past the end, so a wall just behind the end point also shortens the
  // dash.
  if (!physics->Raycast(from, d, length + kDashWallGap, GameLayers::Mask({GameLayers::Wall}), wall))
    return to;
  // With a 3 m dash and a wall at 3.2 m, the reach is 2.75 m. A wall nearer than the gap, say at
  // 0.3 m, would give a negative reach, which is raised to 0 so the dash never goes backwards.
  const float reach = std::max(0.0f, std::min(length, wall.distance - kDashWallGap));
  return glm::vec3(from.x + d.x * reach, to.y, from.z + d.z * reach);
}

void PlayerController::OnAttack(AttackType attackType) {
  // A victim destroyed since the click reads as null here, and no strike is posted.
  GameObject* victim = target.Get();
  if (victim == nullptr) return;
  MessageAttack message;
  message.attackType = attackType;
  message.attacker = gameObject();
  message.victim = victim;
  PostEvent(this, EventID::OnAttackTarget, Payload(message));
  // Cleared once the strike is posted, so a further OnAttack call without a new click posts
  // nothing.
  target = nullptr;
}

void PlayerController::ShowVictoryGroup(bool on) {
  if (GameObject* group = victoryGroup.Get()) group->SetActive(on);
}

}  // namespace lurk
