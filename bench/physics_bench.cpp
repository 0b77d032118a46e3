// Physics: 1,000 sight rays across a shipped stage against its walls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/StageLoader.h"

namespace {

using namespace lurk;

// Each timed iteration casts the same 1,000 rays. They are drawn once before the loop, so neither
// loading the stage nor making random numbers counts towards the figure.
void ThousandRays(benchmark::State& state) {
  Log::SetLevel(LogLevel::Warning);
  World world;
  PhysicsWorld& physics = PhysicsWorld::Install(world);
  NavMeshWorld::Install(world);
  const StageLoadResult r =
      StageLoader::LoadFile(world.scene(), std::string(LURK_SOURCE_DIR) + "/assets/stages/Test_Portals.json");
  if (!r.ok()) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  world.Step();
  struct Ray {
    glm::vec3 origin, direction;
  };
  std::vector<Ray> rays;
  Random& random = world.random();
  for (int i = 0; i < 1000; ++i) {
    const float a = random.Range(0.0f, 6.2831853f);
    // The angle only turns x and z while y stays 1, so the directions are not unit length: a = 0
    // gives (1, 1, 0), of length sqrt(2).
    rays.push_back(
        {{random.Range(-9.0f, 9.0f), 0.0f, random.Range(-4.5f, 4.5f)}, {std::cos(a), 1.0f, std::sin(a)}});
  }
  const std::uint32_t mask = GameLayers::Mask({GameLayers::Wall, GameLayers::Die});
  int hits = 0;
  for (auto _ : state) {
    // Reset on every pass, so the counter reports the rays that hit in one pass, not a sum that
    // grows with the iterations.
    hits = 0;
    for (const Ray& ray : rays) {
      RaycastHit hit;
      hits += physics.Raycast(ray.origin, ray.direction, 100.0f, mask, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(ThousandRays)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
