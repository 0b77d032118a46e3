// The window loop of real play at 540 × 960 on the machine's GL (software on a build machine): the
// whole main scene on the busiest shipped stage, the crew walking their routes while the impostor
// walks through the touch layer, each frame stepped, drawn with every HUD and presented. Reports
// frames per second, draw calls and triangles of the frame, and heap allocations per frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/StagesAsset.h"
#include "support/CountingAllocator.h"

namespace lurk {
namespace {

bool StepUntil(World& world, GameState wanted, int frames) {
  for (int i = 0; i < frames && GameStateManager::CurrentState() != wanted; ++i) world.Step();
  return GameStateManager::CurrentState() == wanted;
}

bool StartStage(World& world, const std::string& id) {
  BuildMainScene(world);
  world.Step();
  if (!StepUntil(world, GameState::Idle, 60 * 30) || !DataManager::StagesAsset) return false;
  for (const auto& s : DataManager::StagesAsset->list) {
    if (s && s->id == id) DataManager::CurrentStage(s);
  }
  GameStateManager::LoadGame(false);
  return StepUntil(world, GameState::Play, 60 * 30);
}

void BM_StageWindowLoop(benchmark::State& state, const char* id) {
  Log::SetLevel(LogLevel::Warning);
  const auto folder = std::filesystem::temp_directory_path() / "lurk-bench-window";
  std::filesystem::create_directories(folder);
  DataFolder::SetPathForTests(folder.string());
  DataManager::ClearClassState();
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  Window window;
  WindowOptions options;
  options.width = 540;
  options.height = 960;
  options.hidden = true;
  if (!window.Open(options)) {
    state.SkipWithError("no GL context");
    return;
  }
  {
    Renderer renderer;
    renderer.Init();
    WorldOptions wo;
    wo.headless = true;
    wo.seed = 7;
    World world(wo);
    world.SetService<Renderer>(&renderer);
    if (!StartStage(world, id)) {
      state.SkipWithError("the stage did not reach play");
    } else {
      TouchInput& touch = TouchInput::Of(world);
      const glm::vec2 anchor(270.0f, 300.0f);
      touch.BeginFinger(1, anchor);
      int frame = 0;
      auto step = [&] {
        // The impostor walks a slow circle, so the camera and the walls it passes change.
        const float a = static_cast<float>(frame++) * 0.01f;
        touch.MoveFinger(1, anchor + 60.0f * glm::vec2(std::cos(a), std::sin(a)));
        world.Step();
        renderer.RenderNow(world, window.DrawableWidth(), window.DrawableHeight());
        window.Present();
      };
      for (int i = 0; i < 30; ++i) step();  // shaders compiled, buffers grown
      int drawCallsMax = 0;
      const bench::AllocationScope allocations;
      for (auto _ : state) {
        if (GameStateManager::CurrentState() != GameState::Play) {
          state.SkipWithError("the stage ended while measuring");
          break;
        }
        step();
        drawCallsMax = std::max(drawCallsMax, renderer.stats().drawCalls);
      }
      state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                          static_cast<double>(state.iterations()));
      state.counters["drawCalls"] = renderer.stats().drawCalls;
      state.counters["drawCallsMax"] = drawCallsMax;
      state.counters["triangles"] = renderer.stats().triangles;
      state.counters["fps"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
      touch.EndFinger(1);
    }
    world.SetService<Renderer>(nullptr);
  }
  window.Close();
  DataManager::ClearClassState();
}

BENCHMARK_CAPTURE(BM_StageWindowLoop, Stage_12, "Stage_12")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
