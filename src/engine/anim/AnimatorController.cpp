/*
 * Builds the state graph that animators play. The public adders for parameters share one routine
 * that keys each entry by its name's hash, while a state gets its pose function from the table as
 * it is added. The hashes and indices handed back are what transitions and conditions refer to.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"

namespace lurk {

int AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type, float f, bool b) {
  const int hash = Animator::StringToHash(name);
  // Matching goes by hash alone; a redeclared parameter keeps its place in the list and its first
  // name.
  for (AnimatorParameter& p : parameters_) {
    if (p.nameHash == hash) {  // declared again: the last declaration wins
      p.type = type;
      p.defaultFloat = f;
      p.defaultBool = b;
      return hash;
    }
  }
  parameters_.push_back({std::string(name), hash, type, f, b});
  return hash;
}

int AnimatorController::AddFloat(std::string_view name, float defaultValue) {
  return AddParameter(name, AnimatorParameterType::Float, defaultValue, false);
}
int AnimatorController::AddBool(std::string_view name, bool defaultValue) {
  return AddParameter(name, AnimatorParameterType::Bool, 0.0f, defaultValue);
}
int AnimatorController::AddTrigger(std::string_view name) {
  return AddParameter(name, AnimatorParameterType::Trigger, 0.0f, false);
}

int AnimatorController::AddState(std::string_view name, std::string_view clip, float length, bool loop,
                                 PoseKind pose, int variant) {
  AnimatorStateDef s;
  s.name = std::string(name);
  s.nameHash = Animator::StringToHash(name);
  s.clip = std::string(clip);
  // Zero, negative and NaN lengths all fail the test and become one second.
  s.length = length > 0.0f ? length : 1.0f;
  s.loop = loop;
  s.pose = pose;
  s.variant = variant;
  // The lookup uses the controller's own copy of the table, so kinds set on the caller's table
  // after construction are not found.
  s.draw = poses_.Find(pose);
  if (s.draw == nullptr) {
    Log::Errorf(
        "[Animator] {}: state {} drives pose kind {}, which its pose table cannot draw; it shows "
        "the rest pose",
        name_, name, int{pose.id});
  }
  states_.push_back(std::move(s));
  return static_cast<int>(states_.size()) - 1;
}

// With duplicate names the state added first is returned.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace lurk
