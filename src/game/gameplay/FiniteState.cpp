#include "game/gameplay/FiniteState.h"

#include <cmath>

#include "engine/app/World.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/Character.h"

namespace lurk {

namespace {
// The shared do-nothing callback every state starts with.
void Nothing() {}
}  // namespace

FiniteState::FiniteState(Character* character, FiniteStateMachine* finiteStateMachine)
    : OnDone(&Nothing), character(character), finiteStateMachine(finiteStateMachine) {}

void FiniteState::Enter() { PostEnter(); }
void FiniteState::Exit() { PostExit(); }

// Addressed to the character: its own HUD hears it without every other HUD looking at it.
void FiniteState::PostEnter() { PostEventTo(character, EventID::OnFSMStateEnter, character, Payload(this)); }
void FiniteState::PostExit() { PostEventTo(character, EventID::OnFSMStateExit, character, Payload(this)); }

void FiniteState::Done() {
  if (OnDone) OnDone();
}

float FiniteState::DeltaTime() const {
  return character != nullptr ? character->world().time().deltaTime : 0.0f;
}

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace lurk
