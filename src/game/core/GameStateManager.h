// Holds the one global game-flow state and tells every listener about each change. Nothing switches
// screens or starts a stage directly: a component requests a state through one of the static
// operations below and every component that cares reacts in its own change handler. Lives on one
// object of the main scene; the static operations reach it through `instance`. The state lives in
// the world, so each world starts with no listeners and no state.
#pragma once

#include "engine/object/Component.h"
#include "game/core/CallbackList.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"
#include "game/core/StateDelegate.h"
#include "game/core/WorldState.h"

namespace lurk {

class GameStateManager : public Component {
 public:
  using StateChangedList = CallbackList<void(GameState, GameState, const Payload&)>;

  // What the state machine keeps for its world; reached through the class-level names below.
  struct State {
    bool isBusy = false;
    GameStateManager* instance = nullptr;
    StateChangedList OnStateChanged;
    Payload stateChangedData;
  };
  // True while the application is in the background or an advertisement is on screen.
  static constexpr WorldField<State, &State::isBusy> isBusy{};
  // The live state machine; null until one is created (reads then give None, writes are ignored).
  static constexpr WorldField<State, &State::instance> instance{};
  // Listeners of state changes, called in the order they were added.
  static constexpr WorldField<State, &State::OnStateChanged> OnStateChanged{};
  // Payload of the most recent request; stays until the next request overwrites it.
  static constexpr WorldField<State, &State::stateChangedData> stateChangedData{};

  GameState lastState = GameState::None;
  GameState current = GameState::None;

  static GameState CurrentState();
  // Broadcasts (current, last, data) when the state really changes; a repeated request only makes
  // LastState equal CurrentState.
  static void SetCurrentState(GameState value);
  static GameState LastState();

  static void None(const Payload& data = {});
  static void LoadMain(const Payload& data = {});
  static void LoadGame(const Payload& data = {});
  static void Init(const Payload& data = {});
  static void Play(const Payload& data = {});
  // With force, an Idle that is already current is announced again (as None, then Idle).
  static void Idle(const Payload& data = {}, bool force = false);
  static void Pause(const Payload& data = {});
  static void Restart(const Payload& data = {});
  static void RebornCheckPoint(const Payload& data = {});
  static void RebornContinue(const Payload& data = {});
  static void GameOver(const Payload& data = {});
  static void Complete(const Payload& data = {});
  static void WaitGameOver(const Payload& data = {});
  static void WaitComplete(const Payload& data = {});
  static void Ready(const Payload& data = {});
  static void Next(const Payload& data = {});
  static void Tutorial(const Payload& data = {});
  static void Shop(const Payload& data = {});
  static void Chatting(const Payload& data = {});
  static void Voting(const Payload& data = {});

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  static void Request(GameState state, const Payload& data);
};

}  // namespace lurk
