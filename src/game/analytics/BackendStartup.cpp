#include "game/analytics/BackendStartup.h"

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/BackendHelper.h"
#include "game/analytics/RemoteSettingRanges.h"
#include "game/data/DataManager.h"

namespace lurk {

void BackendStartup::Start() { StartRoutine(DoStartBackend()); }

Routine BackendStartup::DoStartBackend() {
  while (DataManager::UserData() == nullptr) co_await NextFrame{};
  if (const GameConfig* config = DataManager::GameConfig()) {
    BackendHelper::defaultRemoteConfig = {{"timePlayToShowAds", config->timePlayToShowAds},
                                          {"timePlayReduceToShowAds", config->timePlayReduceToShowAds},
                                          {"suggestUpdateVersion", config->suggestUpdateVersion}};
    BackendHelper::remoteConfigRanges = RemoteSettingRanges();
  }
  // Callbacks and routines are named locals: temporaries inside a co_await expression are not
  // destroyed reliably by every compiler we build with.
  Routine check = BackendHelper::DoCheckStatus(nullptr, true, 5.0f);
  co_await check;
  // The fetch answers on the service's thread: everything it changes is done on the main thread.
  World* world = World::Current();
  const MainThreadPoster poster = world != nullptr ? world->dispatcher().Poster() : MainThreadPoster{};
  BackendHelper::StatusCallback onFetched = [poster](BackendStatus status) {
    poster.Post([status] { OnFetchFinished(status); });
  };
  Routine fetch = BackendHelper::DoFetchRemoteData(std::move(onFetched), 12, 5.0f);
  co_await fetch;
}

void BackendStartup::OnFetchFinished(BackendStatus status) {
  GameConfig* config = DataManager::GameConfig();
  if (status == BackendStatus::Completed && DataManager::UserData() != nullptr && config != nullptr) {
    ApplyRemoteSettings(*config);
  }
  const std::string text = std::string("DoFetchRemoteData_") + BackendStatusName(status);
  AnalyticsManager::LogEvent(text);
  Log::Info(text);
}

}  // namespace lurk
