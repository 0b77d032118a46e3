// A character state that lasts a set time. While it runs it posts its progress every frame
// (OnFSMStateUpdate, for the progress bar over the character's head), then calls OnDone once.
// Runs on scaled time, so it stops while the game is paused.
#pragma once

#include "game/gameplay/FiniteState.h"

namespace lurk {

class TimerFiniteState : public FiniteState {
 public:
  TimerFiniteState(Character* character, FiniteStateMachine* machine, float totalTime);

  float totalTime;
  float elapsedTime = 0.0f;
  bool isTimeOut = false;

  // elapsed / total clamped to 0..1 (a total of 0 or less counts as 1 s for the division).
  float process() const;

  void Enter() override;
  void DoUpdate() override;
  void Exit() override;

 protected:
  void ResetTimer();
  // One frame of the timer: OnDone once the time is up, otherwise the progress and then the delta.
  void UpdateTimer();
};

}  // namespace lurk
