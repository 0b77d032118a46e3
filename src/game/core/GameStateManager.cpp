/*
 * Runs the game-flow state machine: the named requests store their payload, then switch the state,
 * and a real change is broadcast to the listeners before the request returns. The live component
 * holds the current and last state, while the listeners, payload and busy flag are kept per world.
 * Awake must have run before a request can change the state.
 */
#include "game/core/GameStateManager.h"

#include <utility>

namespace lurk {

GameState GameStateManager::CurrentState() {
  return instance != nullptr ? instance->current : GameState::None;
}

GameState GameStateManager::LastState() {
  return instance != nullptr ? instance->lastState : GameState::None;
}

void GameStateManager::SetCurrentState(GameState value) {
  GameStateManager* const self = instance;
  if (self == nullptr) return;
  self->lastState = self->current;
  // The last state is already overwritten here: after Play then Pause, a second Pause leaves both
  // states at Pause and calls nobody.
  if (value == self->current) return;
  self->current = value;
  if (OnStateChanged.Empty()) return;
  // Listeners that run after a nested request still hear this change as it was when it began.
  const GameState current = self->current;
  const GameState last = self->lastState;
  // A copy, because a listener's own request overwrites the stored payload while this broadcast is
  // still running.
  const Payload data = stateChangedData;
  // A nested request broadcasts in full inside this call. If an Init listener requests Ready, the
  // listeners after it hear Ready first and Init second, while CurrentState() already gives Ready.
  OnStateChanged.Invoke(current, last, data);
}

// The payload goes in first because SetCurrentState reads it for the broadcast.
void GameStateManager::Request(GameState state, const Payload& data) {
  stateChangedData = data;
  SetCurrentState(state);
}

void GameStateManager::None(const Payload& data) { Request(GameState::None, data); }
void GameStateManager::LoadMain(const Payload& data) { Request(GameState::LoadMain, data); }
void GameStateManager::LoadGame(const Payload& data) { Request(GameState::LoadGame, data); }
void GameStateManager::Init(const Payload& data) { Request(GameState::Init, data); }
void GameStateManager::Play(const Payload& data) { Request(GameState::Play, data); }
void GameStateManager::Pause(const Payload& data) { Request(GameState::Pause, data); }
void GameStateManager::Restart(const Payload& data) { Request(GameState::Restart, data); }
void GameStateManager::RebornCheckPoint(const Payload& data) { Request(GameState::RebornCheckPoint, data); }
void GameStateManager::RebornContinue(const Payload& data) { Request(GameState::RebornContinue, data); }
void GameStateManager::GameOver(const Payload& data) { Request(GameState::GameOver, data); }
void GameStateManager::Complete(const Payload& data) { Request(GameState::Complete, data); }
void GameStateManager::WaitGameOver(const Payload& data) { Request(GameState::WaitGameOver, data); }
void GameStateManager::WaitComplete(const Payload& data) { Request(GameState::WaitComplete, data); }
void GameStateManager::Ready(const Payload& data) { Request(GameState::Ready, data); }
void GameStateManager::Next(const Payload& data) { Request(GameState::Next, data); }
void GameStateManager::Tutorial(const Payload& data) { Request(GameState::Tutorial, data); }
// The state is InShop, the one request here named differently from its state.
void GameStateManager::Shop(const Payload& data) { Request(GameState::InShop, data); }
void GameStateManager::Chatting(const Payload& data) { Request(GameState::Chatting, data); }
void GameStateManager::Voting(const Payload& data) { Request(GameState::Voting, data); }

void GameStateManager::Idle(const Payload& data, bool force) {
  // The forced None is announced with the payload still stored from the previous request.
  if (force) SetCurrentState(GameState::None);
  // After a forced step the last state is None, whatever ran before.
  Request(GameState::Idle, data);
}

void GameStateManager::Awake() { instance = this; }

void GameStateManager::OnDestroy() {
  // A machine that a later Awake has replaced must not wipe the live one's listeners.
  if (instance != this) return;
  // The flow ends with its state machine: its listeners, payload and busy flag go with it, so the
  // next state machine (a new world) starts clean.
  instance = nullptr;
  OnStateChanged.Clear();
  stateChangedData.Reset();
  isBusy = false;
}

void GameStateManager::OnApplicationPause(bool paused) { isBusy = paused; }

}  // namespace lurk
