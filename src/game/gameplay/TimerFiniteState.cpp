/*
 * Keeps a countdown that derived states can reset and advance from their own Enter and DoUpdate.
 */
#include "game/gameplay/TimerFiniteState.h"

#include <algorithm>

#include "game/core/EventDispatcher.h"
#include "game/core/MessageFSMUpdate.h"
#include "game/gameplay/Character.h"

namespace lurk {

TimerFiniteState::TimerFiniteState(Character* character, FiniteStateMachine* machine, float totalTime)
    : FiniteState(character, machine), totalTime(totalTime) {}

float TimerFiniteState::process() const {
  const float divisor = totalTime <= 0.0f ? 1.0f : totalTime;
  return std::clamp(elapsedTime / divisor, 0.0f, 1.0f);
}

void TimerFiniteState::Enter() {
  PostEnter();
  ResetTimer();
}

void TimerFiniteState::ResetTimer() {
  elapsedTime = 0.0f;
  isTimeOut = false;
}

void TimerFiniteState::UpdateTimer() {
  if (isTimeOut) return;
  // Time is tested before the post and the addition. With a total of 1 s and 0.5 s frames, the
  // updates post 0, post 0.5, then finish, so a progress of 1 is not posted. A total of 0 finishes
  // on the first update without posting.
  if (totalTime <= elapsedTime) {
    isTimeOut = true;  // before OnDone, which may re-enter or leave this state
    Done();
    return;
  }
  PostEventTo(character, EventID::OnFSMStateUpdate, character,
              Payload(MessageFSMUpdate(this, process(), elapsedTime, totalTime)));
  elapsedTime += DeltaTime();
}

void TimerFiniteState::DoUpdate() { UpdateTimer(); }

void TimerFiniteState::Exit() { PostExit(); }

}  // namespace lurk
