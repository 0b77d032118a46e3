// Every figure on a stage, the impostor and each crew member: a component with a physics body and
// an animator, driven by its own small state machine. Each frame the current state reads its input
// and updates; each physics step during play it gets its fixed update. Animator parameter names are
// hashed once, and the hashes are used in every call.
#pragma once

#include <initializer_list>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/object/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/FiniteState.h"
#include "game/gameplay/FiniteStateMachine.h"

namespace lurk {

class Character : public Component {
 public:
  Character();

  Transform* tf() const { return tf_; }
  FiniteStateMachine fsm;
  Rigidbody* rigid = nullptr;  // set before the character wakes, or the body on its object
  Animator* anim = nullptr;    // set before the character wakes, or the first animator below it
  const int speedParam;

  FiniteState* CurrentState() const { return fsm.CurrentState.get(); }

  // Creation hook: caches the transform, finds the body and the animator. A character without an
  // animator is broken template data: "<object name> => Animator is not exist!!!".
  void Awake() override;
  // Per-frame hook: the current state's HandleInput, then (whatever is current by then) its DoUpdate.
  void Update() override;
  void FixedUpdate() override;

  // Horizontal velocity to zero (the vertical one is kept) and "Speed" eased to 0.
  virtual void ResetMoveParams();
  virtual void GoToPoint(const glm::vec3& destination);
  // Shows or hides the visible mesh (through OnMeshTurn).
  virtual void TurnMesh(bool on);
  virtual void Move(float speed, const glm::vec3& director) = 0;
  virtual void ResetAll();
  virtual void Victory() {}

  // Damped over 0.1 s with the frame's delta.
  void SetAnimationFloat(int param, float value);
  // Set at once.
  void SetAnimationFloat(int param, int value);
  void SetAnimationBool(int param, bool value);
  void TriggerAnimation(int param);
  void ResetTriggerAnimation(std::initializer_list<int> params);
  AnimatorStateInfo GetStateInfo() const;

  // Turns the character to face a horizontal direction (zero: unchanged).
  void SetForward(const glm::vec3& direction);

 private:
  Transform* tf_ = nullptr;
};

}  // namespace lurk
