// The game's only door to the analytics and remote-settings service (CloudBackend, found in the
// World): the dependency check, initialisation with the game's remote defaults, remote fetches
// under a time-out, typed remote lookups, user properties and analytics events with converted
// names and parameters. Operations are static; the instance carries the state and runs the
// routines that wait across frames. Completions arrive on the service's worker thread: they only
// store results (atomically) and answer callbacks; anything shown to the player is queued to the
// main-thread dispatcher.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/platform/AnalyticsValue.h"
#include "engine/platform/BackendDependencyStatus.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/RemoteConfig.h"
#include "game/analytics/BackendStatus.h"
#include "game/core/WorldState.h"

namespace lurk {

class CloudBackend;

class BackendHelper : public Component {
 public:
  using StatusCallback = std::function<void(BackendStatus)>;

  bool dontDestroyOnLoad = true;

  // What this class keeps for the current world (see WorldState.h). The remote defaults and
  // ranges are read where the settings are initialised, on the main thread.
  struct State {
    BackendHelper* instance = nullptr;
    std::string topic = "default";
    std::string token{};
    RemoteConfig::Defaults defaultRemoteConfig{};
    // The allowed span of each numeric remote key; values outside it never reach the cache.
    RemoteConfig::Ranges remoteConfigRanges{};
  };
  static constexpr WorldField<State, &State::instance> instance{};
  static constexpr WorldField<State, &State::topic> topic{};
  static constexpr WorldField<State, &State::token> token{};
  static constexpr WorldField<State, &State::defaultRemoteConfig> defaultRemoteConfig{};
  static constexpr WorldField<State, &State::remoteConfigRanges> remoteConfigRanges{};

  static BackendDependencyStatus DependencyStatus();
  static void DependencyStatus(BackendDependencyStatus value);
  static BackendStatus Status();
  static void Status(BackendStatus value);
  static bool isDebugMode();
  static bool IsConnected();

  static Routine DoCheckStatus(StatusCallback status, bool initRemote, float timeOut);
  static void CheckAndFixDependencies(const StatusCallback& status);
  static void InitializeBackend(const StatusCallback& status, bool initRemote);
  static void FetchRemoteData(StatusCallback status, int cacheExpirationHours, float timeOut);
  static Routine DoFetchRemoteData(StatusCallback status, int cacheExpirationHours, float timeOut);
  static void FetchAsync(const StatusCallback& status, int cacheExpirationHours);

  static std::string RemoteGetValueString(const std::string& title);
  static int RemoteGetValueInt(const std::string& title);
  static float RemoteGetValueFloat(const std::string& title);
  static std::optional<std::vector<std::uint8_t>> RemoteGetValueArray(const std::string& title);

  static void SetUser(const std::string& title, const std::optional<AnalyticsValue>& property);
  // "Skin" and "Weapon" user properties from the current items.
  static void SetUserData();
  static void LogEvent(const std::string& eventName, const AnalyticsParams* dictionary = nullptr);
  static void LogEarnVirtualCurrency(int value, const std::string& name);
  static void LogSpendVirtualCurrency(int value, const std::string& name);
  static void LogScreen(const std::string& screentitle, const std::string& screenPopup);
  static void LogLevelUp(const std::string& character, const std::string& level);
  static void Subscribe();
  static void Unsubscribe();

  // "MoreCoinInMain" → "more_coin_in_main"; texts containing "_" are returned unchanged.
  static std::string SnakeCaseValue(const std::string& text);

  void Awake() override;
  void OnDestroy() override;

 private:
  // What worker-thread completions may touch; shared so a late completion never reaches a
  // destroyed component.
  struct Shared {
    std::atomic<BackendDependencyStatus> dependencyStatus{BackendDependencyStatus::UnavailableOther};
    std::atomic<BackendStatus> status{BackendStatus::UnAvailable};
  };
  static CloudBackend* Backend();
  static bool DependenciesAvailable();
  // The remote value in use (fetched or default) as text; nullopt for an unknown key.
  static std::optional<std::string> RemoteText(const std::string& title);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  CloudBackend* backend_ = nullptr;
  MainThreadPoster poster_;
};

}  // namespace lurk
