// Base of the two managers that drive a stage from the game-state broadcast (the stage controller
// and the UI flow controller). Each concrete manager gets its own class-level `instance` (kept by the world),
// hears every state change once it has started and has it turned into exactly one handler call. Also offers
// slow motion through the global time scale.
#pragma once

#include <functional>
#include <string>

#include "engine/app/World.h"
#include "engine/object/Component.h"
#include "game/core/GameStateManager.h"
#include "game/core/WorldState.h"

namespace lurk {

template <typename T>
class GameManagerBase : public Component {
 public:
  // Each concrete manager's instance in the current world (see WorldState.h).
  struct State {
    T* instance = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};
  // Shared id for the managers' own tweens.
  static const std::string GameTweenId;

  void Awake() override {
    instance = static_cast<T*>(this);
    // The game paces itself: no vertical sync, 60 frames per second.
    Time& time = world().time();
    time.vSyncCount = 0;
    time.targetFrameRate = 60;
  }

  void Start() override {
    // Added once and never removed: the managers live for the whole run.
    GameStateManager::OnStateChanged.Add(
        GameStateManager::StateChangedList::Callback(this, &GameManagerBase::OnGameStateChanged));
  }

  void OnDestroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }

  // Eases the global time scale from 1 to `endValue` over `timeAnimation` real seconds.
  void DOSlowMotion(float endValue, float timeAnimation, std::function<void()> actionOnDone = {}) {
    TweenSlowMotion(1.0f, endValue, timeAnimation, 0.0f, std::move(actionOnDone));
  }

  // Eases the global time scale from its current value back to 1, after `timeDelay` real seconds.
  void DOStopSlowMotion(float timeAnimation, float timeDelay, std::function<void()> actionOnDone = {}) {
    TweenSlowMotion(world().time().timeScale, 1.0f, timeAnimation, timeDelay, std::move(actionOnDone));
  }

 protected:
  virtual void IdleGame(const Payload& data) = 0;
  virtual void LoadGame(const Payload& data) = 0;
  virtual void InitGame(const Payload& data) = 0;
  virtual void PlayGame(const Payload& data) = 0;
  virtual void PauseGame(const Payload& data) = 0;
  virtual void ResumeGame(const Payload& data) = 0;
  virtual void RestartGame(const Payload& data) = 0;
  virtual void NextGame(const Payload& data) = 0;
  virtual void WaitingGameOver(const Payload& data) = 0;
  virtual void WaitingGameComplete(const Payload& data) = 0;
  virtual void RebornContinueGame(const Payload& data) = 0;
  virtual void RebornCheckPointGame(const Payload& data) = 0;
  virtual void GameOver(const Payload& data) = 0;
  virtual void CompleteGame(const Payload& data) = 0;
  virtual void ReadyGame(const Payload& data) = 0;
  virtual void LoadMain(const Payload& /*data*/) {}
  virtual void TutotialGame(const Payload& /*data*/) {}
  virtual void GoToShop(const Payload& /*data*/) {}
  virtual void GoToChatting(const Payload& /*data*/) {}
  virtual void GoToVoting(const Payload& /*data*/) {}

 public:
  // One handler per state; only Play looks at the previous state (coming back from Pause resumes).
  void OnGameStateChanged(GameState current, GameState last, const Payload& data) {
    switch (current) {
      case GameState::None: break;
      case GameState::LoadMain: LoadMain(data); break;
      case GameState::Idle: IdleGame(data); break;
      case GameState::LoadGame: LoadGame(data); break;
      case GameState::Init: InitGame(data); break;
      case GameState::Ready: ReadyGame(data); break;
      case GameState::Play:
        if (last == GameState::Pause) {
          ResumeGame(data);
        } else {
          PlayGame(data);
        }
        break;
      case GameState::Pause: PauseGame(data); break;
      case GameState::RebornContinue: RebornContinueGame(data); break;
      case GameState::RebornCheckPoint: RebornCheckPointGame(data); break;
      case GameState::WaitGameOver: WaitingGameOver(data); break;
      case GameState::WaitReborn: break;
      case GameState::GameOver: GameOver(data); break;
      case GameState::WaitComplete: WaitingGameComplete(data); break;
      case GameState::Complete: CompleteGame(data); break;
      case GameState::Restart: RestartGame(data); break;
      case GameState::Next: NextGame(data); break;
      case GameState::Tutorial: TutotialGame(data); break;
      case GameState::InShop: GoToShop(data); break;
      case GameState::Chatting: GoToChatting(data); break;
      case GameState::Voting: GoToVoting(data); break;
    }
  }

 private:
  // Runs on real time so the time scale it changes does not slow it down; earlier slow-motion tweens
  // are not killed, so two running at once both write the scale.
  void TweenSlowMotion(float from, float to, float duration, float delay, std::function<void()> done) {
    World* w = &world();
    w->tweens()
        .To(from, to, duration, [w](float v) { w->time().timeScale = v; })
        .SetEase(Ease::OutCubic)
        .SetUpdate(true)
        .SetDelay(delay)
        .OnComplete([done = std::move(done)] {
          if (done) done();
        });
  }
};

template <typename T>
const std::string GameManagerBase<T>::GameTweenId = "GAME_TWEEN_ID";

}  // namespace lurk
