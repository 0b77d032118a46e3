#include "app/MainScene.h"

#include "engine/app/World.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ads/AdNetworkHelper.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/BackendHelper.h"
#include "game/analytics/BackendStartup.h"
#include "game/analytics/DataServiceProfile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/util/OnOffToggle.h"
#include "game/diagnostics/DebugMode.h"
#include "game/diagnostics/GameServiceNotices.h"
#include "game/diagnostics/PopupRating.h"
#include "game/diagnostics/DebugPanelView.h"
#include "game/diagnostics/RatingPopupView.h"
#include "game/screens/SettingsPopupView.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/InputManager.h"
#include "game/ui/InterfaceRoot.h"

namespace lurk {

void BuildMainScene(World& world) {
  Scene& scene = world.scene();
  // Stages walk on these: bodies, triggers and rays; navigation meshes and the crew's crowd.
  if (world.GetService<PhysicsWorld>() == nullptr) PhysicsWorld::Install(world);
  if (world.GetService<NavMeshWorld>() == nullptr) NavMeshWorld::Install(world);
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

  // Music and sound: the player's two switches, the music channel playing the menu track, and
  // the sound effects with their pool.
  if (AudioSystem::Of(world) == nullptr) AudioSystem::Install(world);
  OnOffToggle* musicToggle = scene.CreateGameObject("MusicToggle")->AddComponent<OnOffToggle>();
  OnOffToggle* soundToggle = scene.CreateGameObject("SoundToggle")->AddComponent<OnOffToggle>();
  GameObject* music = scene.CreateGameObject("MusicManager");
  music->SetActive(false);
  AudioSource* musicSource = music->AddComponent<AudioSource>();
  MusicManager* musicManager = music->AddComponent<MusicManager>();
  musicManager->musicToggle = musicToggle;
  musicManager->defaultClip = AudioClip::Load("tracks/menu");
  musicSource->SetClip(musicManager->defaultClip);
  music->SetActive(true);
  GameObject* sound = scene.CreateGameObject("SoundManager");
  sound->SetActive(false);
  sound->AddComponent<SoundManager>()->soundToggle = soundToggle;
  sound->SetActive(true);
  MusicManager::Init(nullptr, musicManager->defaultClip, true, 0.0f);
  // The shared interface: the canvas with the screen manager, joystick, toasts and message popup.
  GameObject* canvas = BuildInterfaceRoot(world);
  // The player's settings: the music and sound switches move into the settings popup.
  BuildSettingsPopup(canvas, musicToggle, soundToggle);

  // The in-app log and developer mode, the rating prompt, and the game's answers to the services'
  // notices (debug log, debug flag, music pause).
  BuildDebugPanel(canvas);
  BuildRatingPopup(canvas);
  ServiceNotices::Install(std::make_shared<GameServiceNotices>());
}

}  // namespace lurk
