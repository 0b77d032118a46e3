/*
 * Checks how the crew is spawned from start points and routes, cleared and spawned again, first on
 * the bare fixture floor and then on a loaded stage. The fixture tests build routes and start
 * points by hand, run DoInit as a routine on the manager and step the world while it adds members.
 * Because that routine spreads its work over frames, a test must step far enough before it reads
 * the full `enemies` list. The stage test sets up its own world, takes routes and start points
 * from the stage's config, and counts bus events until the whole crew has finished.
 */
#include "game/gameplay/EnemiesManager.h"

#include <gtest/gtest.h>

#include "game/gameplay/CrewFixture.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/ScheduleList.h"
#include "game/gameplay/StageConfig.h"
#include "game/gameplay/StageLoader.h"

namespace lurk::testing {
namespace {

class EnemiesManagerTest : public CrewTest {
 protected:
  void SetUp() override {
    // The base must run first: it creates the game-state object, the camera and the baked floor
    // that the spawned members rely on.
    CrewTest::SetUp();
    GameObject* go = world.scene().CreateGameObject("EnemiesManager");
    manager = go->AddComponent<EnemiesManager>();
    manager->enemyPrefabs = CrewTemplates::Factories();
    // Keeps three templates, fewer than the four routes used below, so that a test can see the
    // choice of template wrap round.
    manager->enemyPrefabs.resize(3);
    world.Step();
  }

  ScheduleList* Route(std::vector<SchedulePoint*> points) {
    GameObject* go = world.scene().CreateGameObject("Route");
    go->SetActive(false);  // a route checks its points when it wakes
    auto* list = go->AddComponent<ScheduleList>();
    // The points have to be in place before the object is switched back on, because waking is when
    // they are checked.
    list->schedules = std::move(points);
    go->SetActive(true);
    return list;
  }

  Transform* Start(glm::vec3 at) {
    GameObject* go = world.scene().CreateGameObject("Spawn");
    go->transform().localPosition = at;
    return &go->transform();
  }

  EnemiesManager* manager = nullptr;
};

TEST_F(EnemiesManagerTest, SpawnsOneMemberPerRouteAFrameApartOnTheFloor) {
  std::vector<ScheduleList*> routes;
  for (int i = 0; i < 4; ++i) {
    // Each route has two points, so four routes give 8 missions. Only the last route ends in a
    // WAIT point, which shows that the mission count does not depend on the type.
    routes.push_back(
        Route({Point({float(i), 0, 2}, ScheduleType::WORK, 2.0f),
               Point({float(i), 0, -2}, i == 3 ? ScheduleType::WAIT : ScheduleType::WORK, 1.0f)}));
  }
  const std::vector<Transform*> starts = {Start({-4, 2.5f, 1}), Start({4, -1, 1})};
  // StartRoutine runs the routine up to its first wait before returning, which is why one member
  // already exists before any step.
  const RoutineHandle init = manager->StartRoutine(manager->DoInit(starts, routes));
  EXPECT_EQ(manager->enemiesCount(), 1);  // the first at once, then one a frame
  world.Step();
  EXPECT_EQ(manager->enemiesCount(), 2);
  // Two of these frames bring in members three and four; the others let the routine run to its
  // end, so that IsRunning turns false.
  world.StepFrames(4);
  EXPECT_FALSE(world.routines().IsRunning(init));
  ASSERT_EQ(manager->enemiesCount(), 4);
  EXPECT_EQ(manager->missionCount(), 8);  // WAIT points count too

  // The start points have heights 2.5 and -1, yet y = 0 is expected for both. With two starts,
  // members 0 and 2 share the first, and 1 and 3 the second.
  const glm::vec3 expected[] = {{-4, 0, 1}, {4, 0, 1}, {-4, 0, 1}, {4, 0, 1}};
  // Three templates serve four members: index 3 mod 3 = 0, so the last member is blue again.
  const char* looks[] = {"Crew_Blue", "Crew_Green", "Crew_Yellow", "Crew_Blue"};
  for (std::size_t i = 0; i < 4; ++i) {
    EnemyController* e = manager->enemies[i];
    EXPECT_TRUE(e->gameObject()->activeInHierarchy());
    EXPECT_EQ(e->transform()->parent(), manager->transform());
    EXPECT_EQ(e->gameObject()->name, looks[i]) << "member " << i;
    EXPECT_EQ(e->schedules, routes[i]->Schedules());
    // Placed at start point i mod 2 (two members on one spot get nudged apart by the crowd).
    EXPECT_LT(HorizontalDistance(e->transform()->position(), expected[i]), 1.0f) << "member " << i;
    EXPECT_EQ(e->transform()->position().y, 0.0f);
  }
  StartPlay();
  EXPECT_EQ(manager->enemies[0]->CurrentState(), manager->enemies[0]->allStates[0].get());
}

TEST_F(EnemiesManagerTest, SpawnHeightIsAlwaysZero) {
  for (float y : {3.0f, -2.0f, 0.0f}) {
    // Empties the list left by the previous height, so that the count is 1 and enemies[0] is the
    // member just spawned.
    manager->ClearAll();
    manager->StartRoutine(
        manager->DoInit({Start({1, y, 1})}, {Route({Point({0, 0, 0}, ScheduleType::WORK, 1)})}));
    // No frame is stepped before these checks: the single member appears within StartRoutine, and
    // its position can be compared exactly because nothing has moved it yet.
    ASSERT_EQ(manager->enemiesCount(), 1);
    EXPECT_EQ(manager->enemies[0]->transform()->position(), glm::vec3(1, 0, 1)) << "spawn height " << y;
  }
}

TEST_F(EnemiesManagerTest, ClearAllReturnsTheCrewToThePoolsForTheNextStage) {
  auto spawn = [&](int n) {
    std::vector<ScheduleList*> routes;
    for (int i = 0; i < n; ++i) routes.push_back(Route({Point({0, 0, float(i)}, ScheduleType::WORK, 1)}));
    manager->StartRoutine(manager->DoInit({Start({0, 0, 0})}, routes));
    // The first member comes at once and the other n - 1 take a frame each, so n + 1 frames leave
    // two spare for the routine to finish: 4 frames for 3 members.
    world.StepFrames(n + 1);
  };
  spawn(3);
  std::vector<GameObject*> first;
  // The objects are remembered here because ClearAll empties `enemies`; without them reuse could
  // not be told from new objects.
  for (EnemyController* e : manager->enemies) first.push_back(e->gameObject());
  // One member goes back to its pool dead, so the second spawn also proves that reuse clears
  // `isDead` and restores the Enemy layer.
  manager->enemies[1]->DoHit(AttackType::Pistol);

  manager->ClearAll();
  EXPECT_EQ(manager->enemiesCount(), 0);
  EXPECT_EQ(manager->missionCount(), 0);
  for (GameObject* g : first) EXPECT_FALSE(g->activeInHierarchy());

  spawn(3);
  ASSERT_EQ(manager->enemiesCount(), 3);
  for (std::size_t i = 0; i < 3; ++i) {
    EnemyController* e = manager->enemies[i];
    EXPECT_NE(std::find(first.begin(), first.end(), e->gameObject()), first.end()) << "reused, not made anew";
    EXPECT_FALSE(e->isDead);
    EXPECT_EQ(e->gameObject()->layer, GameLayers::Enemy);
  }
}

TEST_F(EnemiesManagerTest, WithoutTemplatesOrStartPointsNothingIsSpawned) {
  manager->ClearAll();
  // An empty start list leaves no index to take modulo its size, so the routine has to end without
  // spawning although a route is given.
  manager->StartRoutine(manager->DoInit({}, {Route({Point({0, 0, 0}, ScheduleType::WORK, 1)})}));
  EXPECT_EQ(manager->enemiesCount(), 0);

  // This manager never gets `enemyPrefabs`, while its start point and route are valid, so the
  // absent templates alone explain the zero.
  EnemiesManager* empty = world.scene().CreateGameObject("Empty")->AddComponent<EnemiesManager>();
  empty->StartRoutine(empty->DoInit({Start({0, 0, 0})}, {Route({Point({0, 0, 0}, ScheduleType::WORK, 1)})}));
  world.Step();
  EXPECT_EQ(empty->enemiesCount(), 0);
}

}  // namespace
}  // namespace lurk::testing

namespace lurk::testing {
namespace {

// A shipped test stage end to end: its meshes and routes, the crew spawned on it, and every
// member walking its whole route and posting one finished task per WORK stop.
TEST(CrewOnStageTest, TheCrewWalkEveryRouteOfAStageToItsEnd) {
  World world;
  PhysicsWorld::Install(world);
  NavMeshWorld::Install(world);
  world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
  GameObject* cam = world.scene().CreateGameObject("Camera");
  cam->tag = CrewTemplates::CAMERA_TAG;
  auto* manager = world.scene().CreateGameObject("EnemiesManager")->AddComponent<EnemiesManager>();
  manager->enemyPrefabs = CrewTemplates::Factories();
  const StageLoadResult stage =
      StageLoader::LoadFile(world.scene(), std::string(LURK_SOURCE_DIR) + "/assets/stages/Test_Portals.json");
  ASSERT_TRUE(stage.ok()) << stage.error;
  auto* config = stage.root->GetComponent<StageConfig>();
  config->StartRoutine(config->DoInit());
  // The config's DoInit is a routine too; its spawn points and schedules are read only after
  // initDone() confirms that it has ended.
  world.StepSeconds(1.0f);
  ASSERT_TRUE(config->initDone());
  // Leaves out the first spawn point and hands the crew the rest. The list must not be empty, or
  // begin() + 1 would pass its end.
  std::vector<Transform*> starts(config->SpawnPoints().begin() + 1, config->SpawnPoints().end());
  manager->StartRoutine(manager->DoInit(starts, config->EnemySchedules()));
  world.StepFrames(6);
  ASSERT_EQ(manager->enemiesCount(), 4);
  EXPECT_EQ(manager->missionCount(), 8);

  int done = 0, finished = 0;
  // Both listeners are registered before play starts, so no finished task or route can be missed.
  // The counters' addresses serve as the callbacks' owners.
  EventDispatcher::Instance().RegisterListener(EventID::OnEnemyScheduleDone,
                                               EventCallback(&done, [&done](const Payload&) { ++done; }));
  EventDispatcher::Instance().RegisterListener(
      EventID::OnEnemyScheduleFinish, EventCallback(&finished, [&finished](const Payload&) { ++finished; }));
  GameStateManager::Ready();
  GameStateManager::Play();
  // Stops at the fourth finished route, or after 60 * 40 = 2400 steps, 40 seconds of game time, so
  // a stuck member fails the test instead of hanging it.
  for (int i = 0; i < 60 * 40 && finished < 4; ++i) world.Step();
  EXPECT_EQ(finished, 4);
  EXPECT_EQ(done, 6);  // two of the eight stops are WAIT stops
  for (EnemyController* e : manager->enemies) EXPECT_TRUE(e->isTaskDone);
}

}  // namespace
}  // namespace lurk::testing
