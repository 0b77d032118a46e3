// Per-frame costs of the character layer: animators evaluating their graphs, crew timers posting
// progress, and the joystick following a held finger.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CharacterAnimators.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace lurk {
namespace {

// Times two separate paths: a whole world step with fifty crew in their working state, and touch
// input fed straight to the input system without stepping the world. Both worlds get a
// GameStateManager before anything else and are stepped once before timing. The character type has
// an empty Move, so the crew stay in place and no movement cost enters the figure.
class BenchCharacter : public Character {
 public:
  void Move(float, const glm::vec3&) override {}
};

void BM_FiftyCrewWorkingOneFrame(benchmark::State& state) {
  World world;
  world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
  for (int i = 0; i < 50; ++i) {
    GameObject* crew = world.scene().CreateGameObject("Crew");
    crew->AddComponent<Animator>(CrewAnimatorController());
    auto* c = crew->AddComponent<BenchCharacter>();
    // The work time of 1e9 is far beyond what the loop can reach, so the crew stay in this state
    // for the whole run.
    c->fsm.Initialize(std::make_shared<WorkingFiniteState>(c, &c->fsm, 1e9f, WorkType::FIX));
  }
  world.Step();
  for (auto _ : state) world.Step();
  state.SetLabel("50 animators + 50 timers posting progress");
}
BENCHMARK(BM_FiftyCrewWorkingOneFrame);

void BM_JoystickHeldFrame(benchmark::State& state) {
  World world;
  world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
  world.scene().CreateGameObject("InputManager")->AddComponent<InputManager>();
  world.Step();
  GameStateManager::Init();
  GameStateManager::Play();
  TouchInput& input = TouchInput::Of(world);
  // The finger goes down and a frame passes before the loop, so the loop measures holding and
  // dragging, not the press. MoveFinger must use the same id, 1.
  input.BeginFinger(1, {270, 480});
  world.Step();
  float x = 300;
  for (auto _ : state) {
    // Sweeps x from 301 up to 501, then jumps back to 300, so the finger has moved in every
    // iteration.
    x = x > 500 ? 300 : x + 1;
    input.MoveFinger(1, {x, 480});
    input.Process(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(InputManager::Speed());
}
BENCHMARK(BM_JoystickHeldFrame);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
