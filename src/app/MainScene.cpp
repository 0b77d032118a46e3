#include "app/MainScene.h"

#include "engine/app/World.h"
#include "game/ads/AdNetworkHelper.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/BackendHelper.h"
#include "game/analytics/BackendStartup.h"
#include "game/analytics/DataServiceProfile.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/InputManager.h"

namespace lurk {

void BuildMainScene(World& world) {
  Scene& scene = world.scene();
  GameObject* flow = scene.CreateGameObject("GameStateManager");
  flow->AddComponent<GameStateManager>();
  // The profile and catalogues: loaded when the scene starts, saved on background and quit.
  GameObject* data = scene.CreateGameObject("DataManager");
  data->AddComponent<DataManager>()->LoadPackagedCatalogues();
  scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
  // Advertising answers requests itself under its pacing rule; the adapter fixes the network contract.
  GameObject* ads = scene.CreateGameObject("AdsManager");
  ads->AddComponent<AdsManager>()->adNetWork = AdMobile::AD_NETWORK_1;
  ads->AddComponent<AdNetworkHelper>();
  // The two services read the profile once the data manager has loaded it.
  DataServiceProfile::Connect();
  // Analytics events and remote settings (the CloudBackend service the app put in the world).
  scene.CreateGameObject("BackendHelper")->AddComponent<BackendHelper>();
  scene.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
  // Dependency check and remote settings once the profile is loaded (until the interface flow
  // controller runs this step of its start-up itself).
  scene.CreateGameObject("BackendStartup")->AddComponent<BackendStartup>();
}

}  // namespace lurk
