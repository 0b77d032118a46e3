// Turns game happenings into named analytics events: game-state changes (stage start, restart,
// loss and win, with a first-win counter per stage in the settings store), six interface events
// of the bus (purchases and item buttons) and the advertising status broadcast. LogEvent
// normalises each name ("LevelUp" → "level_up", at most 32 characters, lower case) and sends it
// to the engine's analytics log and the cloud analytics service (BackendHelper). Lives on one
// object of the main scene; operations are static.
#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/platform/AnalyticsValue.h"
#include "game/ads/AdEvent.h"
#include "game/ads/AdType.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"
#include "game/core/WorldState.h"

namespace lurk {

class AnalyticsManager : public Component {
 public:
  // What this class keeps for the current world (see WorldState.h).
  struct State {
    AnalyticsManager* instance = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};

  static void LogEvent(const std::string& eventName, const AnalyticsParams* eventData = nullptr);
  static void LogAdsShow(AdType currentType, const std::string& placementName, const std::string& itemId);
  static void LogAdsViewed(AdType currentType, const std::string& placementName, const std::string& itemId);
  // Gold → "earn_gold", Gem → "earn_crystal" (0 and 1); other kinds send nothing.
  static void LogEarnMoney(int moneyType, const std::string& placementName, const std::string& itemId,
                           int value);
  static void LogSpendMoney(int moneyType, const std::string& placementName, const std::string& itemId,
                            int value);
  // action: Failed -1, Show 0, Succeeded 1, Clicked 2.
  static void LogInApp(const std::string& productId, int action, const std::string& failureReason);
  static AnalyticsParams logStage();
  static AnalyticsParams logUser();

  // The name as it reaches the backends.
  static std::string NormalizeEventName(const std::string& eventName);
  // placementName + "_" + itemId, an empty part read as "Unknow".
  static std::string Source(const std::string& placementName, const std::string& itemId);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAdStateChanged(AdType currentType, AdEvent currentEvent, const std::string& currentPlacement,
                        const std::string& currentItemId);
  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);
  void OnUISkinBuyHandle(const Payload& data);
  void OnUIWeaponBuyHandle(const Payload& data);
  void OnUIVentClickHandle(const Payload& data);
  void OnUICleanClickHandle(const Payload& data);
  void OnUILightOffClickHandle(const Payload& data);
  void OnUIMapClickHandle(const Payload& data);
  void OnStageComplete(const std::string& stageId);
};

}  // namespace lurk
