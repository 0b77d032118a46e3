// Plays a character's state graph: keeps the float, bool and trigger parameters (addressed by the
// hash of their name, computed once by the caller with StringToHash), moves between states when a
// transition's conditions hold, and computes the procedural pose a renderer draws. Parameters are set
// during Update; the graph advances in LateUpdate on scaled time, so it stops while the game is paused.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/object/Component.h"

namespace lurk {

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
  }

  // FNV-1a of the name, as a signed 32-bit number; the same name always gives the same hash.
  static int StringToHash(std::string_view name);

  // Attaching a controller starts it from its defaults: every parameter at its default value and
  // layer 0 in the default state. Null detaches it (parameters and states go away).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Back to the defaults with the same controller (what detaching and re-attaching does).
  void Rebind();

  void SetFloat(int id, float value);
  // Eases towards `value` with a smoothing time of `dampTime` seconds over a frame of `deltaTime`.
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  float GetFloat(int id) const;
  void SetBool(int id, bool value);
  bool GetBool(int id) const;
  // A trigger stays set until a transition that tests it fires, or until it is reset.
  void SetTrigger(int id);
  void ResetTrigger(int id);
  bool IsTriggerSet(int id) const;
  bool HasParameter(int id) const { return Find(id) != nullptr; }

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;
  // Worked out when asked for while nothing draws (only a drawing reads it).
  const AnimatorPose& pose() const {
    if (poseStale_) RefreshPose();
    return pose_;
  }

  // Advances the graph by `deltaTime` seconds: transitions, then the pose.
  void Evaluate(float deltaTime);

  float speed = 1.0f;  // playback rate of the clips

  void LateUpdate() override;

 private:
  struct Slot {
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0.0f;     // floats
    bool flag = false;      // bools and triggers
    float velocity = 0.0f;  // of the damped setter
  };
  Slot* Find(int id);
  const Slot* Find(int id) const;
  Slot* Expect(int id, AnimatorParameterType type);
  bool Passes(const AnimatorTransition& t) const;
  void Enter(int state, float fade);
  void RefreshPose() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Slot> slots_;
  std::vector<int> warned_;  // unknown parameters already reported
  int current_ = -1;
  float stateTime_ = 0.0f;
  AnimatorPose fadeFrom_;
  float fadeDuration_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  mutable AnimatorPose pose_;
  mutable bool poseStale_ = false;
  bool poseOnDemand_ = false;  // set while the world draws nothing
};

}  // namespace lurk
