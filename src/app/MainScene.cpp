#include "app/MainScene.h"

#include "app/scene/SceneScreens.h"

#include "engine/app/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ads/AdNetworkHelper.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/BackendHelper.h"
#include "game/analytics/DataServiceProfile.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/audio/GameSounds.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/diagnostics/DebugMode.h"
#include "game/diagnostics/GameServiceNotices.h"
#include "game/diagnostics/PopupRating.h"
#include "game/gameplay/CameraRigTemplate.h"
#include "game/gameplay/CrewTemplates.h"
#include "game/gameplay/EffectManager.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/GameCoreManager.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/LightRigTemplate.h"
#include "game/gameplay/PlayerController.h"
#include "game/look/CrewSightView.h"
#include "game/look/ImpactEffects.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/UIInfoView.h"
#include "game/ui/InterfaceRoot.h"
#include "game/ui/UIManager.h"
#include "game/util/OnOffToggle.h"

namespace lurk {

namespace {

constexpr std::int32_t kBundleVersion = 1912230100;

}  // namespace

void BuildMainScene(World& world) {
  Scene& scene = world.scene();
  // Stages walk on these: bodies, triggers and rays; navigation meshes and the crew's crowd.
  if (world.GetService<PhysicsWorld>() == nullptr) PhysicsWorld::Install(world);
  GameLayers::Name(world);
  if (world.GetService<NavMeshWorld>() == nullptr) NavMeshWorld::Install(world);
  GameObject* flow = scene.CreateGameObject("GameStateManager");
  flow->AddComponent<GameStateManager>();
  // The profile and catalogues: loaded when the scene starts, saved on background and quit.
  GameObject* data = scene.CreateGameObject("DataManager");
  data->AddComponent<DataManager>()->LoadPackagedCatalogues();
  scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
  // The crew of every stage, spawned from pools of the crew templates.
  scene.CreateGameObject("EnemiesManager")->AddComponent<EnemiesManager>()->enemyPrefabs =
      CrewTemplates::Factories();
  // Their sight, drawn on the floor.
  scene.CreateGameObject("CrewSight")->AddComponent<CrewSightView>();
  // The impostor, the stage lights, the item effects and the camera rig following the impostor.
  PlayerController* player = ImpostorTemplate::Build(scene);
  LightRigTemplate::Build(scene, player->gameObject());
  scene.CreateGameObject("EffectManager")->AddComponent<EffectManager>();
  // How blows land: hit-stop, the camera's shake, the particles, the last kill's flash.
  auto* impacts = scene.CreateGameObject("ImpactEffects")->AddComponent<ImpactEffects>();
  CameraRigTemplate::Build(scene, player->gameObject());
  // The crew's HUDs turn with the object tagged "GameCamera": a marker riding on the main camera.
  if (GameObject* mainCamera = scene.FindWithTag("MainCamera")) {
    scene.CreateGameObject("GameCamera", &mainCamera->transform())->tag = "GameCamera";
  }
  // Advertising answers requests itself under its pacing rule; the adapter fixes the network contract.
  GameObject* ads = scene.CreateGameObject("AdsManager");
  ads->AddComponent<AdsManager>()->adNetWork = AdMobile::AD_NETWORK_1;
  ads->AddComponent<AdNetworkHelper>();
  // The two services read the profile once the data manager has loaded it.
  DataServiceProfile::Connect();
  // Analytics events and remote settings (the CloudBackend service the app put in the world).
  scene.CreateGameObject("BackendHelper")->AddComponent<BackendHelper>();
  scene.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();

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
  // Both tracks are mastered loud (-14 LUFS); at 0.38 (-8.4 dB) they leave the effects room on top.
  musicManager->maxVolume = 0.38f;
  // Only the header is read now: the loop decodes beside the first frames and starts once ready
  // (a device that mixes nothing needs only its length).
  musicManager->defaultClip = AudioClip::OpenResource(
      "tracks/menu",
      AudioSystem::Of(world)->device().NeedsSamples() ? ClipSamples::Wanted : ClipSamples::LengthOnly);
  if (musicManager->defaultClip) AudioSystem::Of(world)->Prefetch(*musicManager->defaultClip);
  musicSource->SetClip(musicManager->defaultClip);
  music->SetActive(true);
  GameObject* sound = scene.CreateGameObject("SoundManager");
  sound->SetActive(false);
  sound->AddComponent<SoundManager>()->soundToggle = soundToggle;
  sound->SetActive(true);
  MusicManager::Init(nullptr, musicManager->defaultClip, true, 0.0f);
  // The sounds of play, heard from the main camera.
  if (GameObject* mainCamera = scene.FindWithTag("MainCamera")) mainCamera->AddComponent<AudioListener>();
  auto* gameSounds = scene.CreateGameObject("GameSounds")->AddComponent<GameSounds>();
  gameSounds->player = player;
  gameSounds->enemies = scene.FindObjectOfType<EnemiesManager>(true);
  gameSounds->lights = scene.FindObjectOfType<LightManager>(true);
  // The shared interface: the canvas with the screen manager, joystick, toasts and message popup.
  GameObject* canvas = BuildInterfaceRoot(world);
  impacts->flash = ImpactEffects::BuildFlash(canvas);
  // The figures of the attempt in progress, and the stage information panel that ends a stage.
  scene.CreateGameObject("GameStatisticsManager")->AddComponent<GameStatisticsManager>();
  BuildUIInfo(canvas);
  // This build's number: at or above the configuration's suggested build, so no update prompt.
  canvas->GetComponent<UIManager>()->bundleVersion = kBundleVersion;
  // The stage controller: stages are placed under "Enviroiment"; it drives the impostor, the crew
  // and the stage lights built above.
  GameObject* enviroiment = scene.CreateGameObject("Enviroiment");
  GameCoreManager* core = scene.CreateGameObject("GameCoreManager")->AddComponent<GameCoreManager>();
  core->player = player;
  core->enemies = scene.FindObjectOfType<EnemiesManager>(true);
  core->lights = scene.FindObjectOfType<LightManager>(true);
  core->enviroiment = &enviroiment->transform();

  // The interface flow controller and its screens (the screens table, app/scene/SceneScreens.cpp).
  GameObject* flowUI = scene.CreateGameObject("GameUIManager");
  flowUI->SetActive(false);
  SceneUI ui{world};
  ui.canvas = canvas;
  ui.flow = flowUI->AddComponent<GameUIManager>();
  ui.musicToggle = musicToggle;
  ui.soundToggle = soundToggle;
  BuildScreens(ui);
  flowUI->SetActive(true);

  // The game's answers to the services' notices (debug log, debug flag, music pause); the in-app
  // log and developer mode and the rating prompt are panels of the canvas (game/screens).
  ServiceNotices::Install(std::make_shared<GameServiceNotices>());
}

}  // namespace lurk
