// How the frame cost of stage play grows with the crew: 16, 32, 64 and 128 crew in the same six
// rooms (Bench_<N>: the rooms get crowded) and in rooms that grow with the crew (Bench_<N>_Wide:
// the six rooms repeated, the crowd as dense as with sixteen). Each run also times the two
// libraries underneath on the same data, so every figure can be read as a ratio to its library:
//   crowd_raw_us  DetourCrowd alone: a fresh crowd on the stage's own mesh, with the game's agents
//                 (same parameters, positions and targets), one update of 1/60 s (with the engine's
//                 neighbour query, which takes the library's place in the whole process);
//   b2_raw_us     Box2D alone: a fresh b2World holding copies of the game's bodies, the moving ones
//                 placed with SetTransform before each step as the game places them, one 0.02 s step;
//   b2_peak_kb    the most Box2D has held of its memory pool, b2_heap its requests the pool sent to
//                 the heap (0: the reserve made at load serves every block in play);
//   crowd_hash    every agent's position and velocity after the measured frames, to the bit: a change
//                 meant to leave the crowd as it was must leave this figure as it was.
// The bench stages are made at build time by tools/stages/make_bench_stages.py.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BlockPool.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/DataManager.h"
#include "support/StagePlayHarness.h"

namespace lurk {
namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// The game's crowd copied into a fresh one and updated on its own; median microseconds per update.
double RawCrowdMicros(const dtCrowd& game, int updates) {
  const dtNavMesh* mesh = game.getNavMeshQuery()->getAttachedNavMesh();
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd->init(game.getAgentCount(), 1.0f, const_cast<dtNavMesh*>(mesh))) {
    dtFreeCrowd(crowd);
    return 0.0;
  }
  crowd->setObstacleAvoidanceParams(0, game.getObstacleAvoidanceParams(0));
  struct Walker {
    int index;
    float a[3], b[3];  // walks between where it stood and where it was going
    bool toB;
  };
  std::vector<Walker> walkers;
  for (int i = 0; i < game.getAgentCount(); ++i) {
    // getAgent is not const in this Detour, though it only reads.
    const dtCrowdAgent* ag = const_cast<dtCrowd&>(game).getAgent(i);
    if (ag == nullptr || !ag->active) continue;
    const int idx = crowd->addAgent(ag->npos, &ag->params);
    if (idx < 0) continue;
    Walker w{idx,
             {ag->npos[0], ag->npos[1], ag->npos[2]},
             {ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]},
             true};
    if (ag->targetRef != 0) crowd->requestMoveTarget(idx, ag->targetRef, w.b);
    walkers.push_back(w);
  }
  const dtQueryFilter* filter = crowd->getFilter(0);
  const float ext[3] = {1.0f, 2.0f, 1.0f};
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(updates));
  for (int f = 0; f < updates; ++f) {
    const auto t0 = Clock::now();
    crowd->update(1.0f / 60.0f, nullptr);
    micros.push_back(MicrosSince(t0));
    for (Walker& w : walkers) {  // turn round at either end, as crew walk on to their next stop
      const dtCrowdAgent* ag = crowd->getAgent(w.index);
      const float* goal = w.toB ? w.b : w.a;
      const float dx = ag->npos[0] - goal[0], dz = ag->npos[2] - goal[2];
      if (dx * dx + dz * dz > 0.25f) continue;
      w.toB = !w.toB;
      const float* next = w.toB ? w.b : w.a;
      dtPolyRef ref = 0;
      float nearest[3];
      crowd->getNavMeshQuery()->findNearestPoly(next, ext, filter, &ref, nearest);
      if (ref != 0) crowd->requestMoveTarget(w.index, ref, nearest);
    }
  }
  dtFreeCrowd(crowd);
  std::sort(micros.begin(), micros.end());
  return micros.empty() ? 0.0 : micros[micros.size() / 2];
}

// The game's bodies copied into a fresh b2World; median microseconds per step, with every moving
// body placed by SetTransform before the step (as the game syncs bodies that follow objects).
double RawBox2dMicros(const b2World& game, int steps) {
  b2World world(game.GetGravity());
  std::vector<b2Body*> moving;
  for (const b2Body* src = game.GetBodyList(); src != nullptr; src = src->GetNext()) {
    b2BodyDef def;
    def.type = src->GetType();
    def.position = src->GetPosition();
    def.angle = src->GetAngle();
    def.linearVelocity = src->GetLinearVelocity();
    def.fixedRotation = src->IsFixedRotation();
    def.allowSleep = src->IsSleepingAllowed();
    def.bullet = src->IsBullet();
    b2Body* body = world.CreateBody(&def);
    for (const b2Fixture* fx = src->GetFixtureList(); fx != nullptr; fx = fx->GetNext()) {
      b2FixtureDef fd;
      fd.shape = fx->GetShape();
      fd.density = fx->GetDensity();
      fd.friction = fx->GetFriction();
      fd.restitution = fx->GetRestitution();
      fd.isSensor = fx->IsSensor();
      fd.filter = fx->GetFilterData();
      body->CreateFixture(&fd);
    }
    if (def.type != b2_staticBody) moving.push_back(body);
  }
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(steps));
  const float dt = 0.02f;
  for (int s = 0; s < steps; ++s) {
    const float sway = (s / 50) % 2 == 0 ? 1.0f : -1.0f;  // back and forth, a second each way
    const auto t0 = Clock::now();
    for (b2Body* b : moving) {
      const b2Vec2 p = b->GetPosition();
      b->SetTransform(b2Vec2(p.x + sway * 0.03f, p.y), b->GetAngle());
    }
    world.Step(dt, 8, 3);
    micros.push_back(MicrosSince(t0));
  }
  std::sort(micros.begin(), micros.end());
  return micros.empty() ? 0.0 : micros[micros.size() / 2];
}

// Where every agent of the crowd stands and how it moves after the measured frames, to the bit: the
// same stage and seed give the same figure, so a change meant to leave the crowd as it was can be
// checked on a crowded stage (48 bits, exact in a counter).
double CrowdStateHash(const dtCrowd& crowd) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const float* v, int n) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(v);
    for (std::size_t i = 0; i < sizeof(float) * static_cast<std::size_t>(n); ++i) {
      h ^= bytes[i];
      h *= 1099511628211ull;
    }
  };
  for (int i = 0; i < crowd.getAgentCount(); ++i) {
    const dtCrowdAgent* ag = const_cast<dtCrowd&>(crowd).getAgent(i);
    if (ag == nullptr || !ag->active) continue;
    mix(ag->npos, 3);
    mix(ag->vel, 3);
  }
  return static_cast<double>(h >> 16);
}

void BM_CrewScaling(benchmark::State& state, const char* id) {
  Log::SetLevel(LogLevel::Warning);
  std::unique_ptr<World> world;
  bench::MeasurePlayFrames(state, id, &world);
  if (!world) return;
  const NavMeshWorld* nav = world->GetService<NavMeshWorld>();
  const PhysicsWorld* physics = world->GetService<PhysicsWorld>();
  if (nav != nullptr && nav->rawCrowd() != nullptr) {
    state.counters["crew"] = static_cast<double>(nav->agentCount());
    state.counters["crowd_hash"] = CrowdStateHash(*nav->rawCrowd());
    state.counters["crowd_raw_us"] = RawCrowdMicros(*nav->rawCrowd(), 1200);
  }
  if (physics != nullptr && physics->rawWorld() != nullptr) {
    state.counters["bodies"] = static_cast<double>(physics->simulatedBodyCount());
    state.counters["b2_raw_us"] = RawBox2dMicros(*physics->rawWorld(), 1000);
  }
  // Box2D's blocks all come from the reserve while the stage plays (0 from the heap).
  const BlockPool::Stats pool = Box2dMemory::Stats();
  state.counters["b2_peak_kb"] = static_cast<double>(pool.peak) / 1024.0;
  state.counters["b2_heap"] = static_cast<double>(pool.fromHeap);
  world.reset();
}

#define CREW_SCALING(id) \
  BENCHMARK_CAPTURE(BM_CrewScaling, id, #id)->Iterations(6000)->Unit(benchmark::kMicrosecond)
CREW_SCALING(Bench_16);
CREW_SCALING(Bench_32);
CREW_SCALING(Bench_64);
CREW_SCALING(Bench_128);
CREW_SCALING(Bench_32_Wide);
CREW_SCALING(Bench_64_Wide);
CREW_SCALING(Bench_128_Wide);

}  // namespace
}  // namespace lurk

int main(int argc, char** argv) { return lurk::bench::StagePlayMain(argc, argv); }
