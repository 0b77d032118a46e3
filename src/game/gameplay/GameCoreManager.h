// The gameplay side of the game flow: on each game-state change it resets, loads and sets up the
// stage, starts and stops the characters and applies the pause; it carries out the in-game item
// buttons (map, lights off, clean, vent) and the gameplay events (coins per kill, vent portals,
// a found body losing the stage). The UI flow controller drives the screens from the same changes.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/GameManagerBase.h"
#include "game/core/Payload.h"

namespace lurk {

class EnemiesManager;
class LightManager;
class PlayerController;
class StageConfig;
class Transform;

class GameCoreManager : public GameManagerBase<GameCoreManager> {
 public:
  static constexpr int kCoinsPerKill = 5;
  static constexpr float kLightsOffSpeed = 0.5f;
  static constexpr float kCleanEffectTime = 1.5f;
  static constexpr float kVentEffectTime = 2.25f;
  static constexpr float kVentLandingRadius = 0.2f;
  static constexpr float kVentWideLandingRadius = 1.5f;  // the random point is at most 1.42 m from the member
  static constexpr float kInitWait = 0.5f;
  static constexpr const char* kCheerFirst = "LET'S GO!!!";
  static constexpr const char* kCheerSecond = "KILL'EM ALL!!!";

  PlayerController* player = nullptr;
  EnemiesManager* enemies = nullptr;
  StageConfig* currentStageConfig = nullptr;
  Transform* enviroiment = nullptr;
  LightManager* lights = nullptr;
  float timeScaleAtPause = 1.0f;
  // Why the last stage could not be set up (a broken template), or empty; command-line runs
  // fail with it instead of playing whatever is on screen.
  std::string stageError;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The stage set-up started by Init: the previous stage goes, the template of the current stage
  // is placed, its navigation and routes prepared, the player placed, the crew spawned, then Ready.
  Routine DoInit();

  void OnEnemyScanDieHandle(const Payload& data);
  void OnTeleportHandle(const Payload& data);
  void OnEnemyDieHandle(const Payload& data);
  void OnUIVentClickHandle(const Payload& data);
  void OnUICleanClickHandle(const Payload& data);
  void OnUILightOffClickHandle(const Payload& data);
  void OnUIMapClickHandle(const Payload& data);
  void OnPointerDownHandle(glm::vec3 position);

 protected:
  void LoadMain(const Payload& data) override;
  void IdleGame(const Payload& data) override;
  void LoadGame(const Payload& data) override;
  void InitGame(const Payload& data) override;
  void ReadyGame(const Payload& data) override;
  void PlayGame(const Payload& data) override;
  void PauseGame(const Payload& data) override;
  void ResumeGame(const Payload& data) override;
  void WaitingGameOver(const Payload& data) override;
  void WaitingGameComplete(const Payload& data) override;
  void GameOver(const Payload& data) override;
  void CompleteGame(const Payload& data) override;
  void RestartGame(const Payload& data) override;
  void NextGame(const Payload& data) override;
  void RebornContinueGame(const Payload& data) override;
  void RebornCheckPointGame(const Payload& data) override;

 private:
  Ref<GameObject> stageRoot_;
  RoutineHandle initRoutine_;
};

}  // namespace lurk
