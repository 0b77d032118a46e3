// The state graph of one character template: its parameters with their defaults, its states (clip,
// length, looping, which procedural pose they drive) and the transitions between them, each guarded
// by conditions on the parameters. Built once at load and shared, read-only, by every Animator that
// plays it. The pose table it is built with draws its states' poses: the engine's own kinds by
// default, a game's table for the game's kinds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorPose.h"

namespace lurk {

enum class AnimatorParameterType : std::uint8_t { Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  bool defaultBool = false;
};

// If / IfNot test a bool or a set trigger; Greater / Less compare a float with the threshold.
enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Greater, Less };

struct AnimatorCondition {
  int parameter = 0;  // name hash
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorStateDef {
  std::string name;
  int nameHash = 0;
  std::string clip;
  float length = 1.0f;  // seconds of one play of the clip
  bool loop = true;
  PoseKind pose = PoseKind::Idle;
  int variant = 0;              // which form of its motion the pose shows
  PoseFunction draw = nullptr;  // from the controller's pose table; null shows the rest pose
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.1f;     // cross-fade seconds
  bool hasExitTime = false;  // also wait until the source has played this far
  float exitTime = 1.0f;     // normalised time of the source
  bool canTransitionToSelf = false;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name, const PoseTable& poses = PoseTable{})
      : name_(std::move(name)), poses_(poses) {}

  // Each returns the parameter's name hash.
  int AddFloat(std::string_view name, float defaultValue = 0.0f);
  int AddBool(std::string_view name, bool defaultValue = false);
  int AddTrigger(std::string_view name);

  // Returns the state's index; the first state added is the default one until SetDefaultState. A
  // kind the pose table cannot draw is logged once here and shows the rest pose.
  int AddState(std::string_view name, std::string_view clip, float length, bool loop, PoseKind pose,
               int variant = 0);
  void SetDefaultState(int index) { defaultState_ = index; }
  void AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }
  // The float parameter whose value sets the length of the walking stride (0 = none).
  void SetStrideParameter(int nameHash) { strideParameter_ = nameHash; }
  int strideParameter() const { return strideParameter_; }

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorStateDef>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  int FindState(std::string_view name) const;  // -1 when absent

 private:
  int AddParameter(std::string_view name, AnimatorParameterType type, float f, bool b);

  std::string name_;
  PoseTable poses_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorStateDef> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
  int strideParameter_ = 0;
};

}  // namespace lurk
