// Navigation: building the mesh of each shipped stage, and one frame of 50 crew agents walking.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/StageLoader.h"

namespace {

using namespace lurk;

// Measures navigation at two points: baking a mesh from a loaded stage, and updating a crowd on a
// mesh made by hand. Loading and scene building stay outside the timed loops. The crowd benchmark
// calls the navigation update itself and never steps the world, so its time holds no other
// systems. In both, the navigation world is installed before any surface or agent is created.
void BuildStageMesh(benchmark::State& state, const std::string& file) {
  Log::SetLevel(LogLevel::Warning);
  World world;
  PhysicsWorld::Install(world);
  NavMeshWorld::Install(world);
  const StageLoadResult r =
      StageLoader::LoadFile(world.scene(), std::string(LURK_SOURCE_DIR) + "/assets/stages/" + file);
  // The result's root is used only after this check; a stage that fails to load ends the benchmark
  // with its error.
  if (!r.ok()) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  NavMeshSurface* surface = r.root->GetComponentInChildren<NavMeshSurface>();
  // Bakes the same surface again each time; the counters below describe the last bake.
  for (auto _ : state) {
    benchmark::DoNotOptimize(surface->BuildNavMesh());
  }
  state.counters["area_m2"] = surface->walkableArea();
  state.counters["polys"] = surface->polygonCount();
}
BENCHMARK_CAPTURE(BuildStageMesh, Test_Small, std::string("Test_Small.json"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildStageMesh, Test_Portals, std::string("Test_Portals.json"))
    ->Unit(benchmark::kMillisecond);

// 50 crew members crossing a 24 x 24 m room with four tables, each picking a new spot on arrival.
void CrowdFrame(benchmark::State& state) {
  Log::SetLevel(LogLevel::Warning);
  World world;
  NavMeshWorld& nav = NavMeshWorld::Install(world);
  GameObject* room = world.scene().CreateGameObject("Room");
  NavMeshSurface* surface = room->AddComponent<NavMeshSurface>();
  GameObject* floor = world.scene().CreateGameObject("Floor", &room->transform());
  floor->transform().SetPosition({0, -0.05f, 0});
  floor->AddComponent<NavMeshSource>()->size = {24, 0.1f, 24};
  for (glm::vec3 at :
       {glm::vec3(-6, 0.5f, -6), glm::vec3(6, 0.5f, -6), glm::vec3(-6, 0.5f, 6), glm::vec3(6, 0.5f, 6)}) {
    GameObject* table = world.scene().CreateGameObject("Table", &room->transform());
    table->transform().SetPosition(at);
    NavMeshSource* s = table->AddComponent<NavMeshSource>();
    s->kind = NavMeshSourceKind::Obstacle;
    s->size = {3, 1, 2};
  }
  surface->BuildNavMesh();
  Random& random = world.random();
  // Targets keep 2 m away from the edge of the room, which reaches 12 m from the centre.
  auto spot = [&random] { return glm::vec3(random.Range(-10.0f, 10.0f), 0.0f, random.Range(-10.0f, 10.0f)); };
  std::vector<NavAgent*> crew;
  for (int i = 0; i < 50; ++i) {
    GameObject* o = world.scene().CreateGameObject("Crew");
    // Ten columns by five rows: crew 23 has column 3 and row 2, so it starts at x = -3.4, z = -1.
    o->transform().SetPosition(
        {-10.0f + static_cast<float>(i % 10) * 2.2f, 0.0f, -10.0f + static_cast<float>(i / 10) * 4.5f});
    NavAgent* a = o->AddComponent<NavAgent>();
    a->speed = 2.5f;
    a->stoppingDistance = 0.3f;
    crew.push_back(a);
  }
  nav.Update(0.0f);  // places them on the mesh
  for (NavAgent* a : crew) a->SetDestination(spot());
  // Two seconds of walking, so the timed frames don't include the common start.
  for (int i = 0; i < 120; ++i) nav.Update(1.0f / 60.0f);  // under way
  for (auto _ : state) {
    nav.Update(1.0f / 60.0f);
    for (NavAgent* a : crew) {
      // Without a new target the agents would come to rest one by one and the frames would get
      // cheaper. Finding the new path is part of the measured time.
      if (!a->hasPath()) a->SetDestination(spot());
    }
  }
  // Counts agents still on the mesh; fewer than 50 means the time covers a smaller crowd than
  // intended.
  int onMesh = 0;
  for (NavAgent* a : crew) onMesh += a->isOnNavMesh() ? 1 : 0;
  state.counters["agents"] = onMesh;
}
BENCHMARK(CrowdFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
