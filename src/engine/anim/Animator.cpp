/*
 * Runs a state machine over a shared, read-only controller and turns the current state into a
 * pose. Parameters live in slots set up from the controller and are found by name hash; setters
 * change slots only, and transitions see the change at the next Evaluate. Once a frame LateUpdate
 * advances the clocks, lets at most one transition fire and then either computes the pose or marks
 * it stale. A new state can fade in from the pose held at the switch.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/app/World.h"
#include "engine/log/Log.h"

namespace lurk {

// 32-bit FNV-1a: the byte is mixed in before the multiplication, and the unsigned arithmetic wraps
// by definition. Reading bytes as unsigned char keeps those above 127 from being sign-extended.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
  return Animator::StringToHash(name) == shortNameHash;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Rebind();
}

void Animator::Rebind() {
  slots_.clear();
  current_ = -1;
  stateTime_ = 0.0f;
  fadeDuration_ = fadeElapsed_ = 0.0f;
  pose_ = AnimatorPose{};
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters()) {
    Slot s;
    s.hash = p.nameHash;
    s.type = p.type;
    s.value = p.defaultFloat;
    s.flag = p.type == AnimatorParameterType::Bool && p.defaultBool;
    slots_.push_back(s);
  }
  if (!controller_->states().empty()) {
    // A default index outside the table is pulled to its nearest end: with 3 states, 5 becomes 2
    // and -1 becomes 0. An empty table leaves current_ at -1, which Evaluate takes as nothing to
    // run.
    current_ = std::clamp(controller_->defaultState(), 0, static_cast<int>(controller_->states().size()) - 1);
    RefreshPose();
  }
}

Animator::Slot* Animator::Find(int id) {
  for (Slot& s : slots_) {
    if (s.hash == id) return &s;
  }
  return nullptr;
}

const Animator::Slot* Animator::Find(int id) const { return const_cast<Animator*>(this)->Find(id); }

Animator::Slot* Animator::Expect(int id, AnimatorParameterType type) {
  Slot* s = Find(id);
  if (s != nullptr && s->type == type) return s;
  // Reported once per parameter, so a wrong name does not flood the log every frame.
  if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
    warned_.push_back(id);
    Log::Warningf("[Animator] Parameter {} does not exist as that kind in '{}'", id,
                  controller_ ? controller_->name() : std::string("no controller"));
  }
  return nullptr;
}

void Animator::SetFloat(int id, float value) {
  if (Slot* s = Expect(id, AnimatorParameterType::Float)) {
    s->value = value;
    // An immediate set drops the spring's speed, so a later damped call starts from rest.
    s->velocity = 0.0f;
  }
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  Slot* s = Expect(id, AnimatorParameterType::Float);
  if (s == nullptr) return;
  if (dampTime <= 0.0f) {
    s->value = value;
    s->velocity = 0.0f;
    return;
  }
  if (deltaTime <= 0.0f) return;  // a paused frame moves nothing
  // Critically damped spring: reaches the target smoothly without overshooting.
  const float omega = 2.0f / dampTime;
  // From rest at 0 towards 1 with dampTime 0.2 and deltaTime 0.1: omega is 10, x is 1 and decay
  // about 0.368. change and temp are both -1, so the value becomes 1 - 2 * 0.368, about 0.26, and
  // the velocity about 3.7.
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = s->value - value;
  const float temp = (s->velocity + omega * change) * deltaTime;
  s->velocity = (s->velocity - omega * temp) * decay;
  s->value = value + (change + temp) * decay;
}

float Animator::GetFloat(int id) const {
  const Slot* s = Find(id);
  return s != nullptr && s->type == AnimatorParameterType::Float ? s->value : 0.0f;
}

void Animator::SetBool(int id, bool value) {
  if (Slot* s = Expect(id, AnimatorParameterType::Bool)) s->flag = value;
}

bool Animator::GetBool(int id) const {
  const Slot* s = Find(id);
  return s != nullptr && s->type == AnimatorParameterType::Bool && s->flag;
}

void Animator::SetTrigger(int id) {
  if (Slot* s = Expect(id, AnimatorParameterType::Trigger)) s->flag = true;
}

void Animator::ResetTrigger(int id) {
  if (Slot* s = Expect(id, AnimatorParameterType::Trigger)) s->flag = false;
}

bool Animator::IsTriggerSet(int id) const {
  const Slot* s = Find(id);
  return s != nullptr && s->type == AnimatorParameterType::Trigger && s->flag;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  AnimatorStateInfo info;
  if (layerIndex != 0 || !controller_ || current_ < 0) return info;
  const AnimatorStateDef& s = controller_->states()[static_cast<std::size_t>(current_)];
  info.shortNameHash = s.nameHash;
  info.length = s.length / std::max(0.0001f, std::fabs(speed));
  // Not wrapped: 3 s into a 2 s state gives 1.5, so the whole part counts finished rounds of a
  // loop.
  info.normalizedTime = stateTime_ / s.length;
  info.loop = s.loop;
  return info;
}

bool Animator::IsInTransition(int layerIndex) const {
  return layerIndex == 0 && fadeDuration_ > 0.0f && fadeElapsed_ < fadeDuration_;
}

bool Animator::Passes(const AnimatorTransition& t) const {
  if (t.hasExitTime) {
    const AnimatorStateDef& s = controller_->states()[static_cast<std::size_t>(current_)];
    // stateTime_ keeps growing within a state, so an exit time stays passed once reached: 0.75 of
    // a 2 s state is 1.5 s.
    if (stateTime_ / s.length < t.exitTime) return false;
  }
  for (const AnimatorCondition& c : t.conditions) {
    const Slot* s = Find(c.parameter);
    if (s == nullptr) return false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (!s->flag) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (s->flag) return false;
        break;
      case AnimatorConditionMode::Greater:
        if (!(s->value > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(s->value < c.threshold)) return false;
        break;
    }
  }
  // With neither an exit time nor a condition a transition would pass at once, so it is held back.
  return t.hasExitTime || !t.conditions.empty();
}

void Animator::Enter(int state, float fade) {
  // The pose is read before the state, its time and the fade change, because RefreshPose builds a
  // pose from these.
  fadeFrom_ = pose();
  current_ = state;
  stateTime_ = 0.0f;
  fadeDuration_ = std::max(0.0f, fade);
  fadeElapsed_ = 0.0f;
}

void Animator::Evaluate(float deltaTime) {
  if (!controller_ || current_ < 0) return;
  const float dt = std::max(0.0f, deltaTime) * std::max(0.0f, speed);
  stateTime_ += dt;
  // The fade runs on unscaled time: at speed 2 a 0.1 s frame moves the state by 0.2 s and the fade
  // by 0.1 s. A negative speed holds the state still.
  fadeElapsed_ += std::max(0.0f, deltaTime);

  // Transitions from any state take precedence over those of the current state; one per frame.
  const AnimatorTransition* fired = nullptr;
  for (const AnimatorTransition& t : controller_->transitions()) {
    if (t.from != AnimatorTransition::kAnyState) continue;
    if (t.to == current_ && !t.canTransitionToSelf) continue;
    if (Passes(t)) {
      fired = &t;
      break;
    }
  }
  if (fired == nullptr) {
    for (const AnimatorTransition& t : controller_->transitions()) {
      if (t.from == current_ && Passes(t)) {
        fired = &t;
        break;
      }
    }
  }
  if (fired != nullptr && fired->to >= 0 && fired->to < static_cast<int>(controller_->states().size())) {
    for (const AnimatorCondition& c : fired->conditions) {
      Slot* s = Find(c.parameter);
      // Only the fired transition's triggers are cleared; others stay set for a later frame.
      if (s != nullptr && s->type == AnimatorParameterType::Trigger) s->flag = false;  // consumed
    }
    Enter(fired->to, fired->duration);
  }
  if (poseOnDemand_) {
    poseStale_ = true;
  } else {
    RefreshPose();
  }
}

// Indexes the states with current_ unchecked, so Rebind and Evaluate call it only once a state is
// set.
void Animator::RefreshPose() const {
  poseStale_ = false;
  const AnimatorStateDef& s = controller_->states()[static_cast<std::size_t>(current_)];
  const float stride = controller_->strideParameter() != 0 ? GetFloat(controller_->strideParameter()) : 1.0f;
  AnimatorPose target = ComputePose(s.draw, s.pose, s.variant, stateTime_, stateTime_ / s.length, stride);
  target.stateHash = s.nameHash;
  target.clip = s.clip.c_str();
  if (fadeDuration_ > 0.0f && fadeElapsed_ < fadeDuration_) {
    pose_ = BlendPoses(fadeFrom_, target, fadeElapsed_ / fadeDuration_);
  } else {
    pose_ = target;
  }
}

void Animator::LateUpdate() {
  // While nothing is drawn the states and transitions still advance; only the pose work is put
  // off.
  poseOnDemand_ = !world().drawing();
  Evaluate(world().time().deltaTime);
}

}  // namespace lurk
