// Frame cost of sixteen crew members at play on a walled floor, headless and without rendering:
// agents walking their routes, timers posting progress to the HUDs, eyes checking the bodies in
// view every physics step. Reports the median and p99 frame and the heap allocations per frame
// once play has settled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
#include "game/gameplay/CrewTemplates.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/ScheduleList.h"
#include "game/gameplay/SchedulePoint.h"
#include "support/CountingAllocator.h"

namespace lurk {
namespace {

// The stage is built in the order its parts depend on: physics and navigation first, then floor
// and walls, the mesh baked from them, and last the manager, routes and spawn points. The
// manager's routine creates the crew over several frames, and only then is play started. The
// benchmark steps this world and times each frame itself, since percentiles need single frames and
// not a mean. The manager pointer refers to a component inside the world and is valid only as long
// as the world is.
struct CrewStage {
  explicit CrewStage(int crew) {
    PhysicsWorld::Install(world);
    NavMeshWorld::Install(world);
    Scene& scene = world.scene();
    scene.CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->tag = CrewTemplates::CAMERA_TAG;
    cam->AddComponent<Camera>();
    GameObject* floor = scene.CreateGameObject("Floor");
    auto* surface = floor->AddComponent<NavMeshSurface>();
    auto* ground = scene.CreateGameObject("Ground", &floor->transform())->AddComponent<NavMeshSource>();
    ground->center = {0, -0.05f, 0};
    ground->size = {40, 0.1f, 40};
    for (int i = 0; i < 4; ++i) {  // four wall stubs splitting the floor into rooms
      GameObject* w = scene.CreateGameObject("Wall", &floor->transform());
      w->layer = GameLayers::Wall;
      // The sign flips between the two walls of a pair: positions are x = 10, x = -10, z = 10 and
      // z = -10, with the long side of 12 across the axis the wall stands on.
      const float s = i % 2 == 0 ? 1.0f : -1.0f;
      w->transform().localPosition = i < 2 ? glm::vec3(10 * s, 0, 0) : glm::vec3(0, 0, 10 * s);
      const glm::vec3 size = i < 2 ? glm::vec3(0.5f, 3, 12) : glm::vec3(12, 3, 0.5f);
      w->AddComponent<BoxCollider>()->size = size;
      // Each wall exists twice, as a collider for physics and as an obstacle for the mesh. Both
      // use the same size, so routes and bodies agree on where it is.
      auto* obstacle = w->AddComponent<NavMeshSource>();
      obstacle->kind = NavMeshSourceKind::Obstacle;
      obstacle->size = size;
    }
    // Baked once, so whatever shapes the mesh must exist by now. The route points added later
    // carry no source and don't affect it.
    surface->BuildNavMesh();

    manager = scene.CreateGameObject("EnemiesManager")->AddComponent<EnemiesManager>();
    manager->enemyPrefabs = CrewTemplates::Factories();
    world.Step();
    std::vector<ScheduleList*> routes;
    std::vector<Transform*> starts;
    for (int i = 0; i < crew; ++i) {
      GameObject* r = scene.CreateGameObject("Route");
      // Kept inactive while it is filled, so the list component becomes active with all twelve
      // points in place.
      r->SetActive(false);
      auto* list = r->AddComponent<ScheduleList>();
      for (int k = 0; k < 12; ++k) {
        GameObject* p = scene.CreateGameObject("Point", &floor->transform());
        // Points lie on a circle of radius 16. A step of 1.9 radians puts neighbouring points
        // about 26 units apart, so agents cross the floor; the 0.7 per crew member turns each
        // route.
        const float a = 0.7f * static_cast<float>(i) + 1.9f * static_cast<float>(k);
        p->transform().localPosition = {16 * std::cos(a), 0, 16 * std::sin(a)};
        auto* point = p->AddComponent<SchedulePoint>();
        point->scheduleType = ScheduleType::WORK;
        // Gives times from 2 to 8, shifted per crew member so that they don't all finish together.
        point->time = 2.0f + static_cast<float>((i + k) % 7);
        list->schedules.push_back(point);
      }
      r->SetActive(true);
      routes.push_back(list);
      GameObject* s = scene.CreateGameObject("Spawn");
      s->transform().localPosition = {-15.0f + 2.0f * static_cast<float>(i), 0, -17};
      starts.push_back(&s->transform());
    }
    manager->StartRoutine(manager->DoInit(starts, routes));
    // The wait grows with the crew, 18 frames for 16, to give the routine time to create them.
    world.StepFrames(crew + 2);
    GameStateManager::Ready();
    GameStateManager::Play();
    world.StepSeconds(1.0f);  // play settles
  }
  World world;
  EnemiesManager* manager = nullptr;
};

void BM_CrewPlayFrame(benchmark::State& state) {
  const int crew = static_cast<int>(state.range(0));
  CrewStage stage(crew);
  std::vector<double> frames;
  // Room for more than the 10000 registered iterations, so push_back never allocates inside the
  // counted loop. Raise it along with the iterations.
  frames.reserve(20000);
  bench::AllocationScope allocs;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    stage.world.Step();
    frames.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  const double allocations = static_cast<double>(allocs.Count());
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["p50_us"] = frames[frames.size() / 2];
    // For 10000 sorted frames the median is index 5000 and p99 is index 9900.
    state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(frames.size());
  }
  state.SetLabel(std::to_string(stage.manager->enemiesCount()) + " crew at play");
}
// The run with 0 crew gives the cost of the empty stage, to subtract from the others.
BENCHMARK(BM_CrewPlayFrame)
    ->Arg(16)
    ->Arg(8)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
