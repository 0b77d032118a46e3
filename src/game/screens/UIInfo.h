// The stage information panel shown during play: the clock, crew killed, crew tasks finished and
// the stage number. It also decides how a stage ends: the last kill wins it (stars by time), the
// crew's last finished task loses it.
#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class Text;

class UIInfo : public Component {
 public:
  // Each kill allows this many seconds of play before the stars drop.
  static constexpr float SecondsPerKill = 10.0f;

  Text* timeTxt = nullptr;
  Text* enemiesTxt = nullptr;
  Text* missionTxt = nullptr;
  Text* stageTxt = nullptr;

  float elapsed = 0.0f;
  std::int32_t enemiesCount = 0;
  std::int32_t enemyTotal = 0;
  std::int32_t missionCount = 0;
  std::int32_t missionTotal = 0;

  // Stars for the play time at the last kill: x = elapsed - 10 s per kill; 3 up to 10, 2 up to 20, else 1.
  static int StarsFor(float elapsedAtLastKill, std::int32_t kills);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);
  void OnEnemyDieHandle(const Payload& data);
  void OnEnemyScheduleDoneHandle(const Payload& data);

 private:
  void SetAttemptScore(bool won, const Payload& cause);
  static void SetText(Text* text, const char* value);
  static void SetCount(Text* text, std::int32_t count, std::int32_t total);
};

}  // namespace lurk
