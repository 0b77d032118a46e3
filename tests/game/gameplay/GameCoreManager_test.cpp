// The stage controller in a small main scene: the set-up of a shipped stage up to Ready, a new Init
// replacing the old stage, a broken template, the items (lights off, clean, vent), coins per kill,
// the two ways of losing, the pause and its resume by a touch, and the developer's "Jump" shortcut.
#include "game/gameplay/GameCoreManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageEnemyScanDie.h"
#include "game/core/MessageGSReady.h"
#include "game/core/MessageTeleport.h"
#include "game/data/DataManager.h"
#include "game/data/StageData.h"
#include "game/data/StagesAsset.h"
#include "game/diagnostics/DebugMode.h"
#include "game/gameplay/CameraRigTemplate.h"
#include "game/gameplay/CrewTemplates.h"
#include "game/gameplay/EffectManager.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/LightRigTemplate.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/StageConfig.h"
#include "game/gameplay/TouchPanelEventScript.h"

namespace lurk {
namespace {

// Builds a small main scene in which the controller can run a stage: player, crew, lights, camera
// and effects are made by their templates or by hand, the controller gets its references, and the
// state goes through LoadMain to Idle, from where a test picks a stage and calls Init. State
// changes and log lines are recorded, so tests can check the order and payload of states as well
// as the result.
class GameCoreTest : public ::testing::Test {
 protected:
  // Both services go in before SetUp creates the first object, so the components built there find
  // them in the world.
  GameCoreTest() {
    PhysicsWorld::Install(world);
    NavMeshWorld::Install(world);
  }

  void SetUp() override {
    auto stages = std::make_shared<StagesAsset>();
    // The index equals the place in the list, so Choose(1) means Stage_2. The last id has data but
    // no template, for the test of a failed set-up.
    for (const char* id : {"Stage_1", "Stage_2", "Test_NoSuchStage"}) {
      auto s = std::make_shared<StageData>();
      s->id = id;
      s->name = id;
      s->index = static_cast<int>(stages->list.size());
      stages->list.push_back(s);
    }
    DataManager::StagesAsset = stages;
    Scene& scene = world.scene();
    scene.CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
    player = ImpostorTemplate::Build(scene);
    crew = scene.CreateGameObject("EnemiesManager")->AddComponent<EnemiesManager>();
    crew->enemyPrefabs = CrewTemplates::Factories();
    lights = LightRigTemplate::Build(scene, player->gameObject());
    scene.CreateGameObject("EffectManager")->AddComponent<EffectManager>();
    CameraRigTemplate::Build(scene, player->gameObject());
    scene.CreateGameObject("GameCamera", &scene.FindWithTag("MainCamera")->transform())->tag = "GameCamera";
    GameObject* env = scene.CreateGameObject("Enviroiment");
    core = scene.CreateGameObject("GameCoreManager")->AddComponent<GameCoreManager>();
    core->player = player;
    core->enemies = crew;
    core->lights = lights;
    core->enviroiment = &env->transform();
    GameStateManager::OnStateChanged.Add({this, [this](GameState c, GameState, const Payload& d) {
                                            seen.push_back({c, d});
                                          }});
    world.Step();
    GameStateManager::LoadMain();
    GameStateManager::Idle();
  }

  void Choose(int index) {
    DataManager::CurrentStage(DataManager::StagesAsset->list[static_cast<std::size_t>(index)]);
  }
  // Steps until the state is `s` or the time runs out.
  bool RunUntilState(GameState s, float seconds = 10.0f) {
    // Counted at 60 frames a second, so the default 10 seconds is at most 600 steps. The state is
    // tested before each step and once more after the last, so a change made by that last step
    // still counts.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (GameStateManager::CurrentState() == s) return true;
      world.Step();
    }
    return GameStateManager::CurrentState() == s;
  }
  // Sets up stage `index` and starts play.
  void PlayStage(int index) {
    // The stage has to be chosen before Init, whose set-up reads the current stage. The set-up can
    // take several frames, hence the wait for Ready before Play.
    Choose(index);
    GameStateManager::Init();
    ASSERT_TRUE(RunUntilState(GameState::Ready));
    GameStateManager::Play();
    world.Step();
  }
  int Count(GameState s) const {
    int n = 0;
    for (const auto& e : seen) n += e.first == s ? 1 : 0;
    return n;
  }
  // at() throws on a bad index, so a crew smaller than a test expects fails there instead of
  // reading past the end.
  EnemyController* Member(std::size_t i) const { return crew->enemies.at(i); }
  // A pool that does not exist yet counts as nothing spawned, so a test can ask before the first
  // effect.
  int Spawned(ObjectPool* pool) const { return pool != nullptr ? pool->spawnedCount() : 0; }

  World world;
  PlayerController* player = nullptr;
  EnemiesManager* crew = nullptr;
  LightManager* lights = nullptr;
  GameCoreManager* core = nullptr;
  std::vector<std::pair<GameState, Payload>> seen;
  LogCapture log;
};

TEST_F(GameCoreTest, InitSetsUpTheStageAndReadyCarriesItsTotals) {
  Choose(1);
  // The last win's figures: a new attempt starts from nothing, or a loss would be saved with them.
  GameStatisticsManager::goldEarn = 35;
  GameStatisticsManager::Stars(3);
  GameStatisticsManager::Process(1.0f);
  GameStateManager::Init();
  EXPECT_EQ(GameStatisticsManager::goldEarn, 0);
  EXPECT_EQ(GameStatisticsManager::Stars(), 0);
  EXPECT_EQ(GameStatisticsManager::Process(), 0.0f);
  ASSERT_TRUE(RunUntilState(GameState::Ready));
  // RunUntilState stops at the first sight of Ready, so the latest recorded change is the one that
  // carries the totals.
  const MessageGSReady* ready = seen.back().second.Get<MessageGSReady>();
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->stageIndex, 1);
  EXPECT_EQ(ready->enemyTotal, 3);
  EXPECT_EQ(ready->missionTotal, 21);
  ASSERT_NE(core->currentStageConfig, nullptr);
  // The player stands at the stage's first spawn point, the crew at height 0.
  const glm::vec3 start = core->currentStageConfig->SpawnPoints()[0]->position();
  EXPECT_NEAR(player->transform()->position().x, start.x, 0.05f);
  EXPECT_NEAR(player->transform()->position().z, start.z, 0.05f);
  for (EnemyController* e : crew->enemies) EXPECT_FLOAT_EQ(e->transform()->position().y, 0.0f);
  EXPECT_TRUE(log.Contains("Game Core goto InitGame"));
  EXPECT_TRUE(log.Contains("Game Core goto ReadyGame"));
}

TEST_F(GameCoreTest, EveryInitDestroysThePreviousStageFirst) {
  Choose(0);
  GameStateManager::Init();
  ASSERT_TRUE(RunUntilState(GameState::Ready));
  // A Ref can be asked after the object has gone, where a plain pointer would dangle.
  Ref<GameObject> first = core->currentStageConfig->gameObject();
  GameStateManager::Restart();
  Choose(1);
  GameStateManager::Init();
  world.Step();
  world.Step();
  EXPECT_TRUE(first.IsNull()) << "the old stage is gone before the next one is placed";
  ASSERT_TRUE(RunUntilState(GameState::Ready));
  EXPECT_EQ(core->currentStageConfig->gameObject()->name, "Stage_2");
  EXPECT_EQ(crew->enemiesCount(), 3);
}

TEST_F(GameCoreTest, AStageWithoutTemplateStopsTheSetUpWithItsError) {
  Choose(2);
  GameStateManager::Init();
  world.StepSeconds(3.0f);
  EXPECT_NE(GameStateManager::CurrentState(), GameState::Ready);
  EXPECT_TRUE(log.Contains("CurrentStage 'Test_NoSuchStage' => Instantiate StageConfig is wrong"));
  EXPECT_EQ(core->currentStageConfig, nullptr);
}

TEST_F(GameCoreTest, LightsOffTwiceHalvesTheLivingCrewsOriginalSpeed) {
  PlayStage(0);
  Member(0)->DoHit(AttackType::Knife);
  const float walk = Member(1)->agentSpeed;
  // The second click must give half again, not a quarter: the speed is worked out from agentSpeed,
  // not from the agent's present speed.
  for (int i = 0; i < 2; ++i) {
    EventDispatcher::Instance().PostEvent(EventID::OnUILightOffClick);
    EXPECT_FLOAT_EQ(Member(1)->agent->speed, walk * 0.5f);
  }
  EXPECT_TRUE(lights->lightsOff());
}

TEST_F(GameCoreTest, CleanHidesOnlyVisibleBodiesWithAnEffectEach) {
  PlayStage(1);
  // Even with nothing to clean the player goes into its use-item state; only the effects depend on
  // bodies.
  EventDispatcher::Instance().PostEvent(EventID::OnUICleanClick);  // no bodies
  EXPECT_EQ(Spawned(EffectManager::instance->cleanPool()), 0);
  EXPECT_EQ(player->CurrentState(), player->useItemState.get());
  // One visible body, one already hidden and one living member: only the first may change, so
  // exactly one effect is spawned.
  Member(0)->DoHit(AttackType::Knife);
  Member(1)->DoHit(AttackType::Pistol);
  Member(1)->DoHidden();
  EventDispatcher::Instance().PostEvent(EventID::OnUICleanClick);
  EXPECT_TRUE(Member(0)->isHiddenDead);
  EXPECT_EQ(Spawned(EffectManager::instance->cleanPool()), 1);
  EXPECT_FALSE(Member(2)->isHiddenDead);
}

TEST_F(GameCoreTest, VentLandsBesideALivingMemberAndDoesNothingWhenAllAreDead) {
  PlayStage(0);
  world.StepSeconds(1.0f);  // standing after the reset wait
  for (EnemyController* e : crew->enemies) e->DoHit(AttackType::Knife);
  EventDispatcher::Instance().PostEvent(EventID::OnUIVentClick);
  EXPECT_EQ(Spawned(EffectManager::instance->ventPool()), 0);

  GameStateManager::Restart();  // the crew go back to their pools
  PlayStage(0);
  world.StepSeconds(1.0f);
  Member(0)->DoHit(AttackType::Knife);
  // Taken before the click, because the member may walk on while the impostor travels.
  const glm::vec3 m = Member(1)->transform()->position();  // where the only living member was
  EventDispatcher::Instance().PostEvent(EventID::OnUIVentClick);
  EXPECT_EQ(Spawned(EffectManager::instance->ventPool()), 2);
  world.StepSeconds(2.5f);
  const glm::vec3 p = player->transform()->position();
  // An offset of 1 on both axes is sqrt(2), about 1.41 m; the limit of 1.7 leaves some 0.29 m for
  // settling.
  EXPECT_LT(glm::length(glm::vec2(p.x - m.x, p.z - m.z)), 1.7f) << "landed within (1, 1) of the member";
  EXPECT_EQ(player->CurrentState(), player->standingState.get());
}

// A member in the floor's far corner: the random point beside it is off the floor, yet every
// vent (each one paid for with a video) still lands by the member.
TEST_F(GameCoreTest, VentLandsEvenByAMemberInAFloorsCorner) {
  PlayStage(0);
  world.StepSeconds(1.0f);
  NavMeshWorld* nav = world.GetService<NavMeshWorld>();
  // Asking for the floor point nearest to a spot far out on both axes gives a corner without
  // knowing the stage's size.
  const auto corner = nav->SamplePosition({60.0f, 0.0f, 60.0f}, 100.0f);
  ASSERT_TRUE(corner.has_value());
  // With the others dead, member 0 is the only one the vent can choose.
  for (std::size_t i = 1; i < crew->enemies.size(); ++i) Member(i)->DoHit(AttackType::Knife);
  // The bodies hidden: the member in the corner must not find one and end the stage.
  EventDispatcher::Instance().PostEvent(EventID::OnUICleanClick);
  world.StepSeconds(2.0f);
  EnemyController* last = Member(0);
  // Speed 0 keeps it in the corner through all six trips.
  last->agent->speed = 0.0f;
  last->agent->Warp(corner->position);
  world.Step();
  // The point beside the member is drawn at random, so several trips are needed to meet draws that
  // fall off the floor.
  for (int trip = 0; trip < 6; ++trip) {
    SCOPED_TRACE(trip);
    const int before = Spawned(EffectManager::instance->ventPool());
    const glm::vec3 from = player->transform()->position();
    EventDispatcher::Instance().PostEvent(EventID::OnUIVentClick);
    EXPECT_EQ(Spawned(EffectManager::instance->ventPool()), before + 2) << "the vent was used";
    world.StepSeconds(1.5f);
    const glm::vec3 p = player->transform()->position();
    const glm::vec3 m = last->transform()->position();
    EXPECT_LT(glm::length(glm::vec2(p.x - m.x, p.z - m.z)), 1.7f) << "landed by the member";
    player->transform()->SetPosition(from);  // walk away again
    world.StepSeconds(3.0f);                 // the effects go back to their pool
  }
}

// Two vent networks on one stage: a vent takes the impostor to the next vent of its own network,
// the last one back to the first, never into the other network.
TEST_F(GameCoreTest, AVentLeadsAlongItsOwnNetworkOnly) {
  PlayStage(0);
  world.StepSeconds(1.0f);
  StageConfig* config = core->currentStageConfig;
  ASSERT_NE(config, nullptr);
  const glm::vec3 home = player->transform()->position();
  // The stage's own vents are replaced, so that indices and networks are exactly those below.
  config->portals.clear();
  // Network 0 holds vents 0 and 2, network 1 holds 1, 3 and 4. The trips below therefore run 1 to
  // 3 to 4 and back to 1, and 0 to 2 and back to 0; going simply to the next index would send 0 to
  // 1 and fail.
  const int networks[] = {0, 1, 0, 1, 1};
  for (int i = 0; i < 5; ++i) {
    GameObject* o = world.scene().CreateGameObject("Vent", config->transform());
    // Vents stand 1 m apart, so a landing within 0.4 m can belong to one vent only.
    o->transform().SetPosition(home + glm::vec3(static_cast<float>(i), 0.0f, 1.0f));
    InteractPortal* vent = o->AddComponent<InteractPortal>();
    vent->portIndex = i;
    vent->network = networks[i];
    config->portals.push_back(vent);
  }
  const std::pair<int, int> trips[] = {{1, 3}, {3, 4}, {4, 1}, {0, 2}, {2, 0}};
  for (const auto& [from, to] : trips) {
    SCOPED_TRACE(from);
    const glm::vec3 at = config->portals[static_cast<std::size_t>(from)]->transform()->position();
    player->transform()->SetPosition(at);
    EventDispatcher::Instance().PostEvent(EventID::OnTeleport, MessageTeleport(from, at));
    world.StepSeconds(2.5f);
    EXPECT_EQ(player->CurrentState(), player->standingState.get());
    const glm::vec3 p = player->transform()->position();
    const glm::vec3 want = config->portals[static_cast<std::size_t>(to)]->transform()->position();
    EXPECT_LT(glm::length(glm::vec2(p.x - want.x, p.z - want.z)), 0.4f) << "landed at vent " << to;
  }
}

// The impostor flies through a vent past a crew member: no strike is offered on the way, and one
// is offered once a trip ends within the member's reach.
TEST_F(GameCoreTest, NoStrikeIsOfferedOnTheWayThroughAVent) {
  PlayStage(0);
  world.StepSeconds(1.0f);
  EnemyController* member = Member(0);
  // Held still, so the distances measured from its position hold for the whole test.
  member->agent->speed = 0.0f;
  world.Step();
  const glm::vec3 at = member->transform()->position();
  int offers = 0;
  // Counts offers for this member only; others may come within reach of the impostor along the
  // way. The address of offers is also the key by which the listener is removed at the end.
  const EventCallback onInside(&offers, [&offers, member](const Payload& p) {
    const Ref<GameObject>* who = p.Get<Ref<GameObject>>();
    if (who != nullptr && who->Get() == member->gameObject()) ++offers;
  });
  EventDispatcher::Instance().RegisterListener(EventID::OnPlayerInSide, onInside);
  // From 7 m on one side to 7 m on the other, the straight way leads right through the member.
  // Offers made while the impostor was being placed are thrown away first.
  player->transform()->SetPosition(at + glm::vec3(-7.0f, 0.0f, 0.0f));
  world.StepFrames(5);
  offers = 0;
  player->TeleportTo(at + glm::vec3(7.0f, 0.0f, 0.0f));
  world.StepSeconds(2.5f);
  EXPECT_EQ(offers, 0) << "offered on the way through the vent";
  player->TeleportTo(at + glm::vec3(1.0f, 0.0f, 0.0f));
  world.StepSeconds(2.5f);
  EXPECT_EQ(player->CurrentState(), player->standingState.get());
  EXPECT_GE(offers, 1) << "not offered once out of the vent beside the member";
  // The dispatcher outlives the test and the callback refers to local variables, so it has to be
  // taken off here.
  EventDispatcher::Instance().RemoveListener(EventID::OnPlayerInSide, onInside);
}

TEST_F(GameCoreTest, KillsPayCoinsAndAFoundBodyLosesOnceWithCause21) {
  PlayStage(0);
  Member(0)->DoHit(AttackType::Knife);
  EXPECT_EQ(GameStatisticsManager::goldEarn, GameCoreManager::kCoinsPerKill);
  const MessageEnemyScanDie report{Member(1)->gameObject(), Member(0)->gameObject()};
  EventDispatcher::Instance().PostEvent(EventID::OnEnemyScanDie, report);
  // A second report of the same body comes after the stage is already lost; it must not enter the
  // state again.
  EventDispatcher::Instance().PostEvent(EventID::OnEnemyScanDie, report);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::WaitGameOver);
  EXPECT_EQ(Count(GameState::WaitGameOver), 1);
  // Passes on the data of the last state change, so GameOver still knows the cause: a found body
  // ends in the eject state, while finished work, in the next test, ends in the scare state.
  GameStateManager::GameOver(GameStateManager::stateChangedData);
  EXPECT_EQ(player->CurrentState(), player->ejectState.get());
}

TEST_F(GameCoreTest, TheCrewsFinishedWorkScaresTheImpostor) {
  PlayStage(0);
  GameStateManager::WaitGameOver(EventID::OnEnemyScheduleDone);
  GameStateManager::GameOver(EventID::OnEnemyScheduleDone);
  EXPECT_EQ(player->CurrentState(), player->scareState.get());
}

TEST_F(GameCoreTest, PauseKeepsTheTimeScaleAndATouchResumes) {
  PlayStage(0);
  // Anything but 1, so that a resume which just set the normal speed would be noticed.
  world.time().timeScale = 0.5f;
  GameStateManager::Pause();
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
  TouchPanelEventScript::OnPointerDownHandle.Invoke(glm::vec3(10, 10, 0));
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Play);
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
  EXPECT_TRUE(log.Contains("Game Core goto ResumeGame"));
  GameStateManager::Idle();
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  EXPECT_EQ(crew->enemiesCount(), 0);
}

TEST_F(GameCoreTest, ADestroyedControllerLeavesNoTouchListenerBehind) {
  // The handler list is static and other objects may listen too, so the change by one is checked,
  // not an empty list.
  const std::size_t listening = TouchPanelEventScript::OnPointerDownHandle.Count();
  world.scene().Destroy(core->gameObject());
  world.Step();
  EXPECT_EQ(TouchPanelEventScript::OnPointerDownHandle.Count(), listening - 1);
}

// Space (the virtual "Jump") wins the stage for a developer; a player's keyboard wins nothing.
TEST_F(GameCoreTest, JumpWinsTheStageInDebugModeOnly) {
  PlayStage(0);
  // The release case comes first, because the win in debug mode takes the game out of Play.
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug mode" : "release");
    DebugMode::SetIsDebugMode(debug);
    // Held for one step and released for one, so that the second pass sees a new press.
    TouchInput::Of(world).PressKey(InputKey::Space);
    world.Step();
    TouchInput::Of(world).ReleaseKey(InputKey::Space);
    world.Step();
    EXPECT_EQ(GameStateManager::CurrentState(), debug ? GameState::WaitComplete : GameState::Play);
  }
  // The flag is shared by the whole program and would leak into later tests.
  DebugMode::SetIsDebugMode(false);
  EXPECT_EQ(player->CurrentState(), player->victoryState.get());
}

}  // namespace
}  // namespace lurk
