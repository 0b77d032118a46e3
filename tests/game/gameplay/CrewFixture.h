// A stage-sized world for crew tests: physics, navigation over a 30 × 30 m floor, the game-state
// machine, the gameplay camera the HUDs turn with, crew members built from the shipped templates,
// walls, and a record of what the crew post on the bus.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageEnemyScanDie.h"
#include "game/gameplay/CrewTemplates.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/InteractRadaEnemy.h"
#include "game/gameplay/SchedulePoint.h"

namespace lurk::testing {

// One recorded bus event. The payload is kept beside its id so that a test can inspect it after
// the dispatch has returned.
struct Posted {
  EventID id;
  Payload payload;
};

class CrewTest : public ::testing::Test {
 protected:
  CrewTest() : physics(PhysicsWorld::Install(world)), nav(NavMeshWorld::Install(world)) {}

  void SetUp() override {
    world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    GameObject* cam = world.scene().CreateGameObject("Camera");
    cam->tag = CrewTemplates::CAMERA_TAG;
    cam->AddComponent<Camera>();
    GameObject* floor = world.scene().CreateGameObject("Floor");
    auto* surface = floor->AddComponent<NavMeshSurface>();
    auto* source =
        world.scene().CreateGameObject("Ground", &floor->transform())->AddComponent<NavMeshSource>();
    // Half of the 0.1 m thickness is 0.05, so a centre at -0.05 puts the top face at y = 0, the
    // height the tests use for crew and points. The floor spans -15 to 15 in x and z.
    source->center = {0.0f, -0.05f, 0.0f};
    source->size = {30.0f, 0.1f, 30.0f};
    ASSERT_TRUE(surface->BuildNavMesh());
    // Only these seven ids are recorded; Count() returns 0 for any other id, even if it was
    // posted. Add an id here before asserting on it.
    for (EventID id : {EventID::OnEnemyDie, EventID::OnEnemyScanDie, EventID::OnEnemyScheduleDone,
                       EventID::OnEnemyScheduleFinish, EventID::OnUIAttackClick, EventID::OnPlayerInSide,
                       EventID::OnPlayerOutSide}) {
      EventDispatcher::Instance().RegisterListener(id, EventCallback(this, [this, id](const Payload& p) {
                                                     posted.push_back({id, p});
                                                   }));
    }
  }

  // `look` indexes Looks() without a range check, so it must name an existing entry. The object is
  // activated before Init places the member at `at`.
  EnemyController* Crew(glm::vec3 at, int look = 0) {
    GameObject* go =
        CrewTemplates::Build(world.scene(), nullptr, CrewTemplates::Looks()[static_cast<std::size_t>(look)]);
    go->SetActive(true);
    auto* e = go->GetComponent<EnemyController>();
    e->Init(at);
    return e;
  }

  // A member whose eyes never report (to watch it walk past bodies).
  static EnemyController* Blind(EnemyController* e) {
    e->gameObject()->GetComponentInChildren<InteractRadaEnemy>()->ignoreScan = true;
    return e;
  }

  // A dead member lying at `at`.
  EnemyController* Body(glm::vec3 at, AttackType how = AttackType::Knife) {
    EnemyController* e = Crew(at, 1);
    e->DoHit(how);
    return e;
  }

  // `size` is the full extent, centred on `center`: a wall at x = 3 that is 0.3 thick has its near
  // face at 3 - 0.15 = 2.85.
  GameObject* Wall(glm::vec3 center, glm::vec3 size) {
    GameObject* w = world.scene().CreateGameObject("Wall");
    w->layer = GameLayers::Wall;
    w->transform().localPosition = center;
    w->AddComponent<BoxCollider>()->size = size;
    return w;
  }

  SchedulePoint* Point(glm::vec3 at, ScheduleType type, float time, WorkType work = WorkType::FIX) {
    GameObject* go = world.scene().CreateGameObject("Point");
    go->transform().localPosition = at;
    auto* p = go->AddComponent<SchedulePoint>();
    p->scheduleType = type;
    p->workType = work;
    p->time = time;
    return p;
  }

  int Count(EventID id) const {
    int n = 0;
    for (const Posted& p : posted) n += p.id == id ? 1 : 0;
    return n;
  }
  // Selects by payload type, not by event id. The pointers come from entries in `posted`, so use
  // them before stepping the world or clearing that list.
  std::vector<const MessageEnemyScanDie*> Reports() const {
    std::vector<const MessageEnemyScanDie*> out;
    for (const Posted& p : posted) {
      if (const auto* m = p.payload.Get<MessageEnemyScanDie>()) out.push_back(m);
    }
    return out;
  }

  // Steps until the predicate holds or `seconds` of game time have passed; true if it held.
  template <typename Pred>
  bool RunUntil(Pred pred, float seconds) {
    // Sixty steps make one second, and fractions are cut off: 0.5 s gives 30 steps. The predicate
    // is tested before each step and once after the last, so 0 seconds still checks it once.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (pred()) return true;
      world.Step();
    }
    return pred();
  }

  void StartPlay() {
    GameStateManager::Ready();
    GameStateManager::Play();
  }

  // Must stay declared above `physics` and `nav`: members are initialised in declaration order,
  // and both references come from Install(world).
  World world;
  PhysicsWorld& physics;
  NavMeshWorld& nav;
  std::vector<Posted> posted;
};

}  // namespace lurk::testing
