/*
 * Loads one stage file into a headless world that exists only for this call, then steps that world
 * until the stage's own initialisation has finished. The checks follow in a fixed order: the mesh
 * has area, the spawns and route stops lie on it, no vent is alone in its network, and the
 * impostor's start is fair. The first failure fills the error and returns, so a file with several
 * faults reports one per run. A temporary log sink keeps the first error line, which explains a
 * failed initialisation or an empty mesh better than the general message.
 */
#include "game/gameplay/StageLoaderCheck.h"

#include <fmt/format.h>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/CrewTemplates.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/ScheduleList.h"
#include "game/gameplay/StageConfig.h"
#include "game/gameplay/StageLoader.h"

namespace lurk {

namespace {
constexpr float kOnMesh = 1.0f;    // metres a start or a stop may lie off the mesh
constexpr float kStartGap = 4.0f;  // the impostor starts at least this far from every crew member

// The first tap of a new game must never lose it: the impostor starts away from every crew start
// and out of its sight (beyond its reach, or behind a wall or a prop).
std::string CheckStart(const PhysicsWorld& physics, const std::vector<Transform*>& spawns) {
  // Entry 0 is the impostor and the rest are crew, so with fewer than two there is no pair to
  // compare.
  if (spawns.size() < 2) return {};
  const glm::vec3 player = spawns[0]->position();
  for (std::size_t i = 1; i < spawns.size(); ++i) {
    const glm::vec3 crew = spawns[i]->position();
    // The height is dropped, so distances are measured on the floor plane and the ray below runs
    // level from the crew start.
    const glm::vec3 d(player.x - crew.x, 0.0f, player.z - crew.z);
    const float distance = glm::length(d);
    if (distance < kStartGap) {
      return fmt::format(
          "spawnPoints[0] is {:.1f} m from the crew start spawnPoints[{}]; the impostor starts at "
          "least {} m from the crew",
          distance, i, kStartGap);
    }
    // The gap test has to come first: past it the distance is at least 4, so the division below
    // can't be by zero. A crew start 3 m away is refused even behind a wall, while one beyond the
    // sight radius passes without a ray.
    if (distance > CrewTemplates::kSightRadius) continue;
    RaycastHit hit;
    if (!physics.Raycast(crew, d / distance, distance, 1u << GameLayers::Wall, hit)) {
      return fmt::format(
          "spawnPoints[0] is in sight of the crew start spawnPoints[{}] ({:.1f} m, nothing between)", i,
          distance);
    }
  }
  return {};
}

// A vent alone in its network would lead back to itself.
std::string CheckVentNetworks(const std::vector<InteractPortal*>& portals) {
  for (const InteractPortal* p : portals) {
    int members = 0;
    // The count includes the vent itself, so networks 1, 1, 2 give 2, 2, 1 and the third vent is
    // reported.
    for (const InteractPortal* q : portals) members += q->network == p->network ? 1 : 0;
    if (members < 2) {
      return fmt::format("portals[{}] is the only vent of network {}; a network needs at least two vents",
                         p->portIndex, p->network);
    }
  }
  return {};
}
}  // namespace

StageCheckResult CheckStageFile(const std::string& path) {
  StageCheckResult result;
  std::string firstError;
  // The sink writes to a local by reference, so it must be gone before that string is. The guard
  // is declared after the string and removes the sink on every return path; the world, declared
  // later still, is destroyed while the sink is in place.
  const int sink = Log::AddSink([&firstError](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error && firstError.empty()) firstError = std::string(text);
  });
  struct SinkGuard {
    int id;
    ~SinkGuard() { Log::RemoveSink(id); }
  } guard{sink};

  WorldOptions options;
  options.headless = true;
  World world(options);
  // Physics, its layer names and the navigation service are set up before the load, because the
  // template's colliders go on named layers and the initialisation needs the mesh service.
  GameLayers::Name(PhysicsWorld::Install(world).layers());
  NavMeshWorld& nav = NavMeshWorld::Install(world);

  const StageLoadResult loaded = StageLoader::LoadFile(world.scene(), path);
  if (!loaded.ok()) {
    result.error = loaded.error;
    return result;
  }
  StageConfig* config = loaded.root->GetComponent<StageConfig>();
  const RoutineHandle init = config->StartRoutine(config->DoInit());
  // The routine advances only as the world steps; the cap of 600 steps keeps one that never ends
  // from hanging the check.
  for (int frame = 0; frame < 600 && world.routines().IsRunning(init); ++frame) world.Step();
  // Asks the stage itself, since a routine that is no longer running need not have reached its
  // end.
  if (!config->initDone()) {
    result.error = firstError.empty() ? "the stage's initialisation did not finish" : firstError;
    return result;
  }

  float area = 0.0f;
  for (const NavMeshSurface* s : config->surface) area += s->walkableArea();
  if (!nav.hasMesh() || area <= 0.0f) {
    result.error = firstError.empty() ? "the navigation mesh is empty" : firstError;
    return result;
  }
  const auto& spawns = config->SpawnPoints();
  for (std::size_t i = 0; i < spawns.size(); ++i) {
    if (!nav.SamplePosition(spawns[i]->position(), kOnMesh)) {
      result.error = fmt::format("spawnPoints[{}] is not on the navigation mesh", i);
      return result;
    }
  }
  int points = 0;
  for (std::size_t r = 0; r < config->EnemySchedules().size(); ++r) {
    const ScheduleList* list = config->EnemySchedules()[r];
    for (std::size_t i = 0; i < list->Schedules().size(); ++i) {
      const SchedulePoint* p = list->Schedules()[i];
      if (!nav.SamplePosition(p->transform()->position(), kOnMesh)) {
        result.error = fmt::format("{} stop {} ('{}') is not on the navigation mesh",
                                   list->gameObject()->name, i, p->gameObject()->tag);
        return result;
      }
      ++points;
    }
  }
  const std::string vents = CheckVentNetworks(config->portals);
  if (!vents.empty()) {
    result.error = vents;
    return result;
  }
  if (const PhysicsWorld* physics = world.GetService<PhysicsWorld>()) {
    const std::string start = CheckStart(*physics, spawns);
    if (!start.empty()) {
      result.error = start;
      return result;
    }
  }
  // Reached only when no check has returned. The summary is built as text here because the stage
  // goes away with the local world.
  result.ok = true;
  result.summary =
      fmt::format("{}: {} routes, {} points, {} portals, walkable area {:.1f} m2", loaded.root->name,
                  config->EnemySchedules().size(), points, config->portals.size(), area);
  return result;
}

}  // namespace lurk
