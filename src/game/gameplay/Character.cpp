/*
 * Runs a figure's state machine and gives its states guarded access to the body and the animator.
 * Update serves the current state in every game state, while FixedUpdate does so only during Play.
 * The body and animator helpers do nothing when their component is missing, so states can call
 * them unchecked.
 */
#include "game/gameplay/Character.h"

#include <memory>

#include "engine/app/World.h"
#include "engine/object/Check.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"

namespace lurk {

namespace {
constexpr float kAnimationDamping = 0.1f;
}

Character::Character() : speedParam(Animator::StringToHash("Speed")) {}

void Character::Awake() {
  tf_ = transform();
  if (rigid == nullptr) rigid = GetComponent<Rigidbody>();
  if (anim == nullptr) anim = gameObject()->GetComponentInChildren<Animator>();
  // Without an animator the character still moves and acts; it only shows no animation.
  LURK_FAIL_IF(anim == nullptr, gameObject(), gameObject()->name + " => Animator is not exist!!!");
}

void Character::Update() {
  // Held here so a state that replaces itself finishes its call first.
  std::shared_ptr<FiniteState> state = fsm.CurrentState;
  if (state) state->HandleInput();
  // Read again because HandleInput may have switched states: the new one then gets its DoUpdate in
  // this same frame.
  state = fsm.CurrentState;
  if (state) state->DoUpdate();
}

void Character::FixedUpdate() {
  if (GameStateManager::CurrentState() != GameState::Play) return;
  const std::shared_ptr<FiniteState> state = fsm.CurrentState;
  if (state) state->DoFixedUpdate();
}

void Character::ResetMoveParams() {
  if (rigid != nullptr) {
    const glm::vec3 v = rigid->velocity();
    rigid->SetVelocity(glm::vec3(0.0f, v.y, 0.0f));
  }
  SetAnimationFloat(speedParam, 0.0f);
}

// The base version ignores the destination and stops the body, vertical speed included, unlike
// ResetMoveParams.
void Character::GoToPoint(const glm::vec3& /*destination*/) {
  if (rigid != nullptr) rigid->SetVelocity(glm::vec3(0.0f));
}

void Character::TurnMesh(bool on) { PostEvent(this, EventID::OnMeshTurn, Payload(on)); }

void Character::ResetAll() { ResetMoveParams(); }

void Character::SetAnimationFloat(int param, float value) {
  if (anim != nullptr) anim->SetFloat(param, value, kAnimationDamping, world().time().deltaTime);
}

// The argument's type picks the overload: 0 lands here and is set at once, 0.0f goes to the damped
// one.
void Character::SetAnimationFloat(int param, int value) {
  if (anim != nullptr) anim->SetFloat(param, static_cast<float>(value));
}

void Character::SetAnimationBool(int param, bool value) {
  if (anim != nullptr) anim->SetBool(param, value);
}

void Character::TriggerAnimation(int param) {
  if (anim != nullptr) anim->SetTrigger(param);
}

void Character::ResetTriggerAnimation(std::initializer_list<int> params) {
  if (anim == nullptr) return;
  for (int p : params) anim->ResetTrigger(p);
}

AnimatorStateInfo Character::GetStateInfo() const {
  return anim != nullptr ? anim->GetCurrentAnimatorStateInfo(0) : AnimatorStateInfo{};
}

void Character::SetForward(const glm::vec3& direction) {
  glm::vec3 flat(direction.x, 0.0f, direction.z);
  // A near-zero vector can't be normalized, so the old facing stays. Otherwise height is dropped
  // first: (3, 5, 4) becomes (3, 0, 4) and faces (0.6, 0, 0.8).
  if (glm::length(flat) <= 0.00001f || tf_ == nullptr) return;
  tf_->LookAt(tf_->position() + glm::normalize(flat));
}

}  // namespace lurk
