#include "game/gameplay/GameCoreManager.h"

#include <string>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/object/Check.h"
#include "engine/object/Scene.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/MessageGSReady.h"
#include "game/core/MessageTeleport.h"
#include "game/data/DataManager.h"
#include "game/diagnostics/DebugMode.h"
#include "game/gameplay/EffectManager.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/StageConfig.h"
#include "game/gameplay/StageLoader.h"
#include "game/gameplay/TouchPanelEventScript.h"
#include "game/look/StageLook.h"
#include "game/ui/ToastCenter.h"

namespace lurk {

void GameCoreManager::Start() {
  GameManagerBase::Start();
  TouchPanelEventScript::OnPointerDownHandle.Add(
      TouchPanelEventScript::PointerList::Callback(this, &GameCoreManager::OnPointerDownHandle));
  // Registered for the whole run: the controller lives as long as the main scene.
  RegisterListener(this, EventID::OnEnemyScanDie,
                   EventCallback(this, &GameCoreManager::OnEnemyScanDieHandle));
  RegisterListener(this, EventID::OnTeleport, EventCallback(this, &GameCoreManager::OnTeleportHandle));
  RegisterListener(this, EventID::OnEnemyDie, EventCallback(this, &GameCoreManager::OnEnemyDieHandle));
  RegisterListener(this, EventID::OnUIVentClick, EventCallback(this, &GameCoreManager::OnUIVentClickHandle));
  RegisterListener(this, EventID::OnUICleanClick,
                   EventCallback(this, &GameCoreManager::OnUICleanClickHandle));
  RegisterListener(this, EventID::OnUILightOffClick,
                   EventCallback(this, &GameCoreManager::OnUILightOffClickHandle));
  RegisterListener(this, EventID::OnUIMapClick, EventCallback(this, &GameCoreManager::OnUIMapClickHandle));
}

// The touch list outlives every scene; a controller takes its listener with it.
void GameCoreManager::OnDestroy() {
  TouchPanelEventScript::OnPointerDownHandle.RemoveAllOf(this);
  GameManagerBase::OnDestroy();
}

void GameCoreManager::Update() {
  // Developer shortcut: the virtual button "Jump" wins the stage, in debug mode only (a player's
  // keyboard must not win stages).
  if (DebugMode::IsDebugMode() && TouchInput::Of(world()).GetButtonDown("Jump"))
    GameStateManager::WaitComplete();
}

// ---- State handlers ----

void GameCoreManager::LoadMain(const Payload& /*data*/) {
  if (player != nullptr) player->DoLoad();
}

void GameCoreManager::IdleGame(const Payload& /*data*/) {
  world().time().timeScale = 1.0f;
  Log::Info("Game Core goto IdleGame");
  if (lights != nullptr) lights->DoReset();
  if (player != nullptr) player->ResetAll();
  if (enemies != nullptr) enemies->ClearAll();
}

void GameCoreManager::LoadGame(const Payload& /*data*/) {
  const auto stage = DataManager::CurrentStage();
  Log::Info("Game Core goto LoadGame: " + (stage ? stage->name : std::string()));
}

void GameCoreManager::InitGame(const Payload& /*data*/) {
  Log::Info("Game Core goto InitGame");
  GameStatisticsManager::goldEarn = 0;
  // Stars and progress belong to this attempt: a loss must not keep the last win's figures.
  GameStatisticsManager::Stars(0);
  GameStatisticsManager::Process(0.0f);
  GameStatisticsManager::Score(0);
  if (lights != nullptr) lights->DoReset();
  if (player != nullptr) player->ResetAll();
  // A set-up still running for an earlier Init gives way to this one.
  StopRoutine(initRoutine_);
  initRoutine_ = StartRoutine(DoInit());
}

void GameCoreManager::ReadyGame(const Payload& /*data*/) { Log::Info("Game Core goto ReadyGame"); }

void GameCoreManager::PlayGame(const Payload& /*data*/) {
  Log::Info("Game Core goto PlayGame");
  ToastCenter::Show(world().random().value() < 0.5f ? kCheerFirst : kCheerSecond);
}

void GameCoreManager::PauseGame(const Payload& /*data*/) {
  Log::Info("Game Core goto PauseGame");
  timeScaleAtPause = world().time().timeScale;
  world().time().timeScale = 0.0f;
}

void GameCoreManager::ResumeGame(const Payload& /*data*/) {
  Log::Info("Game Core goto ResumeGame");
  world().time().timeScale = timeScaleAtPause;
}

void GameCoreManager::WaitingGameOver(const Payload& /*data*/) {
  Log::Info("Game Core goto WaitingGameOver");
}

void GameCoreManager::WaitingGameComplete(const Payload& /*data*/) {
  if (player != nullptr) player->Victory();
}

void GameCoreManager::GameOver(const Payload& data) {
  Log::Info("Game Core goto GameOver");
  if (player == nullptr) return;
  const EventID* cause = data.Get<EventID>();
  if (cause == nullptr) return;
  if (*cause == EventID::OnEnemyScheduleDone) {
    player->Scare();
  } else if (*cause == EventID::OnEnemyScanDie) {
    player->Eject();
  }
}

void GameCoreManager::CompleteGame(const Payload& /*data*/) { Log::Info("Game Core goto CompleteGame"); }

void GameCoreManager::RestartGame(const Payload& /*data*/) {
  Log::Info("Game Core goto RestartGame");
  if (enemies != nullptr) enemies->ClearAll();
}

void GameCoreManager::NextGame(const Payload& /*data*/) {
  Log::Info("Game Core goto NextGame");
  if (enemies != nullptr) enemies->ClearAll();
}

// A second chance replays the stage from its start: the old crew (and their bodies) go, so the
// set-up that follows spawns one crew, not a second one beside the first.
void GameCoreManager::RebornContinueGame(const Payload& /*data*/) {
  Log::Info("Game Core goto RebornContinueGame");
  if (enemies != nullptr) enemies->ClearAll();
}

void GameCoreManager::RebornCheckPointGame(const Payload& /*data*/) {
  Log::Info("Game Core goto RebornCheckPointGame");
  if (enemies != nullptr) enemies->ClearAll();
}

// ---- Stage set-up ----

Routine GameCoreManager::DoInit() {
  if (currentStageConfig != nullptr || stageRoot_) {
    if (GameObject* old = stageRoot_.Get()) scene().Destroy(old);
    currentStageConfig = nullptr;
    stageRoot_.Reset();
    co_await NextFrame{};
  }
  const auto stage = DataManager::CurrentStage();
  const std::string id = stage ? stage->id : std::string();
  Log::Info("[GameCore] CurrentStage: " + id);

  const StageLoadResult loaded = StageLoader::LoadResource(scene(), id, enviroiment);
  StageConfig* config = loaded.ok() ? loaded.root->GetComponent<StageConfig>() : nullptr;
  if (config == nullptr) {
    if (loaded.ok()) scene().Destroy(loaded.root);
    stageError = loaded.ok() ? "the template has no stage configuration" : loaded.error;
    // The state stays Init: the loading screen gives up and rolls back.
    LURK_FAIL_IF_CO(true, gameObject(), "CurrentStage '" + id + "' => Instantiate StageConfig is wrong");
  }
  stageError.clear();
  stageRoot_ = loaded.root;
  currentStageConfig = config;
  // Floors, walls, props, work marks and vents become visible, under the theme's light.
  StageLook::Dress(*loaded.root);
  if (lights != nullptr) {
    const StagePalette& look = StageLook::PaletteOf(*loaded.root);
    lights->ambientLit = look.ambient;
    if (lights->directorLight != nullptr) lights->directorLight->color = look.sun;
    lights->DoReset();
  }
  co_await NextFrame{};

  co_await config->DoInit();
  if (!config->initDone()) {
    // The stage logged what it lacks; nothing more is built on it.
    stageError = "the stage '" + id + "' could not be prepared";
    co_return;
  }
  co_await Seconds{kInitWait};

  const auto& spawns = config->SpawnPoints();
  if (player != nullptr && !spawns.empty() && spawns[0] != nullptr) {
    Transform* body = player->transform();
    world()
        .tweens()
        .To([body] { return body->position(); }, [body](glm::vec3 p) { body->SetPosition(p); },
            spawns[0]->position(), kInitWait)
        .SetTarget(body);
  }
  co_await Seconds{kInitWait};

  if (enemies != nullptr) {
    std::vector<Transform*> crewStarts;
    if (spawns.size() > 1) crewStarts.assign(spawns.begin() + 1, spawns.end());
    co_await enemies->DoInit(crewStarts, config->EnemySchedules());
  }
  co_await Seconds{kInitWait};

  MessageGSReady ready;
  ready.stageIndex = stage ? stage->index : 0;
  ready.enemyTotal = enemies != nullptr ? enemies->enemiesCount() : 0;
  ready.missionTotal = enemies != nullptr ? enemies->missionCount() : 0;
  GameStateManager::Ready(ready);

  if (lights != nullptr && enemies != nullptr) lights->DoInit(enemies->enemies);
}

// ---- Item buttons ----

namespace {
// Items work in play only: once the stage is being won or lost the ending runs undisturbed (a
// clean must not cut the victory turn, a vent must not carry off the ejected impostor).
bool ItemsAllowed() { return GameStateManager::CurrentState() == GameState::Play; }
}  // namespace

void GameCoreManager::OnUIMapClickHandle(const Payload& /*data*/) {
  if (!ItemsAllowed()) return;
  if (player != nullptr) player->UseItem();
}

void GameCoreManager::OnUILightOffClickHandle(const Payload& /*data*/) {
  if (!ItemsAllowed()) return;
  if (player != nullptr) player->UseItem();
  if (lights != nullptr) lights->DoActive();
  if (enemies == nullptr) return;
  for (EnemyController* e : enemies->enemies) {
    if (e != nullptr && !e->isDead) e->DoReduceSpeed(kLightsOffSpeed);
  }
}

void GameCoreManager::OnUICleanClickHandle(const Payload& /*data*/) {
  if (!ItemsAllowed()) return;
  if (player != nullptr) player->UseItem();
  if (enemies == nullptr) return;
  for (EnemyController* e : enemies->enemies) {
    if (e == nullptr || !e->isDead || e->isHiddenDead) continue;
    e->DoHidden();
    EffectManager::SpawnCleanPortalEfxPrefab(e->transform()->position(), kCleanEffectTime);
  }
}

void GameCoreManager::OnUIVentClickHandle(const Payload& /*data*/) {
  if (!ItemsAllowed() || enemies == nullptr || enemies->enemies.empty() || player == nullptr) return;
  Random& random = world().random();
  const auto& crew = enemies->enemies;
  const std::size_t n = crew.size();
  const std::size_t first = static_cast<std::size_t>(random.Range(0, 100)) % n;
  EnemyController* target = nullptr;
  for (std::size_t k = 0; k < n; ++k) {
    EnemyController* e = crew[(first + k) % n];
    if (e != nullptr && !e->isDead) {
      target = e;
      break;
    }
  }
  if (target == nullptr) return;
  const float u = random.Range(0.0f, 1.0f);
  const float v = random.Range(0.0f, 1.0f);
  const glm::vec3 point = target->transform()->position() + glm::vec3(u, 0.0f, v);
  NavMeshWorld* nav = world().GetService<NavMeshWorld>();
  if (nav == nullptr) return;
  // A member by a wall or a floor's edge often has no floor within the landing radius of the
  // random point; the player has paid for the vent, so look wider (as far as the member itself).
  auto hit = nav->SamplePosition(point, kVentLandingRadius);
  if (!hit) hit = nav->SamplePosition(point, kVentWideLandingRadius);
  if (!hit) return;
  EffectManager::SpawnVentPortalEfxPrefab(player->transform()->position(), kVentEffectTime);
  EffectManager::SpawnVentPortalEfxPrefab(hit->position, kVentEffectTime);
  player->TeleportTo(hit->position, [] {});
}

// ---- Gameplay events ----

void GameCoreManager::OnEnemyDieHandle(const Payload& /*data*/) {
  GameStatisticsManager::goldEarn += kCoinsPerKill;
}

void GameCoreManager::OnTeleportHandle(const Payload& data) {
  const MessageTeleport* message = data.Get<MessageTeleport>();
  if (message == nullptr || currentStageConfig == nullptr || player == nullptr) return;
  // Several networks may share a stage: a vent leads along its own network only.
  InteractPortal* next = currentStageConfig->GetNextPortalInNetwork(message->index);
  if (next == nullptr) return;
  // Only a standing impostor takes a vent (landing in the next one does not carry it on).
  const bool standing = player->CurrentState() == player->standingState.get();
  player->TeleportTo(next->transform()->position());
  if (standing) Log::Debugf("[Vent] {} -> {} (network {})", message->index, next->portIndex, next->network);
}

void GameCoreManager::OnEnemyScanDieHandle(const Payload& /*data*/) {
  GameStateManager::WaitGameOver(EventID::OnEnemyScanDie);
}

void GameCoreManager::OnPointerDownHandle(glm::vec3 /*position*/) {
  if (GameStateManager::CurrentState() == GameState::Pause) GameStateManager::Play();
}

}  // namespace lurk
