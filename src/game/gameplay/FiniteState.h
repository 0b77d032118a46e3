// Base of every character state. Each state posts OnFSMStateEnter and OnFSMStateExit (with itself
// as the payload, the character as the sender) first thing when it is entered and left, so the
// character's HUD can follow it. OnDone is how a state says it has finished; its owner decides what
// comes next.
#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace lurk {

class Character;
class FiniteStateMachine;

class FiniteState {
 public:
  static constexpr float STOPPING_DISTANCE = 0.5f;      // metres, horizontal: a walk has arrived
  static constexpr float LENGTH_ANIM_TELEPORT = 0.75f;  // seconds of the vent-in and vent-out animations
  static constexpr float LENGTH_ANIM_USE_ITEM = 1.2f;   // seconds of the use-item animation

  FiniteState(Character* character, FiniteStateMachine* finiteStateMachine);
  virtual ~FiniteState() = default;
  FiniteState(const FiniteState&) = delete;
  FiniteState& operator=(const FiniteState&) = delete;

  std::function<void()> OnDone;
  Character* character;
  FiniteStateMachine* finiteStateMachine;

  virtual void Enter();
  virtual void HandleInput() {}
  virtual void DoUpdate() {}
  virtual void DoFixedUpdate() {}
  virtual void Exit();

 protected:
  void PostEnter();
  void PostExit();
  void Done();              // calls OnDone
  float DeltaTime() const;  // the frame's scaled delta
};

// Horizontal (x, z) distance between two points.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b);

}  // namespace lurk
