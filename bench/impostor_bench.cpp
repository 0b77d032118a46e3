// The impostor's share of a play frame, headless: walking in circles on a body the physics steps,
// the camera rig following, the lights off with the spot riding above it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/CameraRigTemplate.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/LightRigTemplate.h"
#include "game/gameplay/PlayerController.h"
#include "support/CountingAllocator.h"

namespace lurk {
namespace {

// Drives the impostor by writing the joystick's fields directly, then steps the whole world, so
// input handling is bypassed but movement, physics, camera and lights are all timed. The player is
// built before the camera and light rigs because both are given its object. Time passes between
// the reset and the start of play, so that the opening changes stay out of the loop.
void BM_ImpostorWalkingFrame(benchmark::State& state) {
  Log::SetLevel(LogLevel::Warning);
  World world;
  PhysicsWorld::Install(world);
  NavMeshWorld::Install(world);
  world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
  InputManager* joystick = world.scene().CreateGameObject("InputManager")->AddComponent<InputManager>();
  PlayerController* player = ImpostorTemplate::Build(world.scene());
  CameraRigTemplate::Build(world.scene(), player->gameObject());
  LightManager* lights = LightRigTemplate::Build(world.scene(), player->gameObject());
  lights->DoActive();
  player->ResetAll();
  world.StepSeconds(1.2f);
  GameStateManager::Init();
  GameStateManager::Play();
  int frame = 0;
  bench::AllocationScope allocations;
  for (auto _ : state) {
    // Turns by 0.05 radians a frame, a full circle in about 126 frames. The direction keeps length
    // 1 and stays level, so only the heading changes.
    const float a = static_cast<float>(frame++) * 0.05f;
    joystick->speed = 1.0f;
    joystick->director = glm::vec3(std::cos(a), 0.0f, std::sin(a));
    world.Step();
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ImpostorWalkingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
