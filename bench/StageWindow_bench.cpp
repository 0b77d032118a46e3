// The window loop of real play on the machine's GL (software on a build machine): the whole main
// scene on a busy stage, the crew walking their routes while the impostor walks through the touch
// layer, each frame stepped, drawn with every HUD and presented. At 540 × 960, and at a phone's
// 1080 × 2340 with the world at full resolution, at half, and at the scale chosen from the frame
// time (settled before measuring). Reports frames per second, draw calls and triangles of the
// frame, the render scale and heap allocations per frame. (LP_NUM_THREADS=4 gives Mesa's software
// renderer a phone's four cores.)
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "support/AllocationTrace.h"
#include "support/BenchWindow.h"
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

// `scale`: 1 full, 0.5 half, 0 automatic.
void BM_StageWindowLoop(benchmark::State& state, const char* id, int width, int height, float scale) {
  Log::SetLevel(LogLevel::Warning);
  const auto folder = std::filesystem::temp_directory_path() / "lurk-bench-window";
  std::filesystem::create_directories(folder);
  DataFolder::SetPathForTests(folder.string());
  Window window;
  if (!bench::OpenBenchWindow(window, width, height)) {
    state.SkipWithError("no GL context");
    return;
  }
  {
    Renderer renderer;
    renderer.Init();
    renderer.renderScale().Fix(scale);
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
        const auto start = std::chrono::steady_clock::now();
        // The impostor walks a slow circle, so the camera and the walls it passes change.
        const float a = static_cast<float>(frame++) * 0.01f;
        touch.MoveFinger(
            1, anchor * glm::vec2(static_cast<float>(width) / 540.0f, static_cast<float>(height) / 960.0f) +
                   60.0f * glm::vec2(std::cos(a), std::sin(a)));
        world.Step();
        renderer.RenderNow(world, window.DrawableWidth(), window.DrawableHeight());
        window.Present();
        // Until the picture is really drawn: a software renderer otherwise queues the frame and the
        // clock shows only the queueing.
        glFinish();
        // As the window loop does: the frame's cost against a 60 fps budget.
        renderer.NoteFrameTime(std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count(),
                               1.0f / 60.0f);
      };
      for (int i = 0; i < 30; ++i) step();  // shaders compiled, buffers grown
      if (scale <= 0.0f) {
        // Until the automatic scale has held for four seconds of frames (at most a minute).
        auto settled = std::chrono::steady_clock::now();
        const auto give_up = settled + std::chrono::seconds(60);
        float was = renderer.renderScale().scale();
        while (std::chrono::steady_clock::now() < give_up &&
               std::chrono::steady_clock::now() - settled < std::chrono::seconds(4) &&
               GameStateManager::CurrentState() == GameState::Play) {
          step();
          if (renderer.renderScale().scale() != was) {
            was = renderer.renderScale().scale();
            settled = std::chrono::steady_clock::now();
          }
        }
      }
      int drawCallsMax = 0;
      // LURK_ALLOC_TRACE=1 prints the call stack of every allocation made in the measured frames.
      const bool trace = std::getenv("LURK_ALLOC_TRACE") != nullptr;
      if (trace) bench::AllocationTrace::Arm();
      const bench::AllocationScope allocations;
      for (auto _ : state) {
        if (GameStateManager::CurrentState() != GameState::Play) {
          state.SkipWithError("the stage ended while measuring");
          break;
        }
        step();
        drawCallsMax = std::max(drawCallsMax, renderer.stats().drawCalls);
      }
      const double allocs =
          static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
      if (trace) {
        bench::AllocationTrace::Disarm();
        bench::AllocationTrace::Report(stderr);
      }
      state.counters["allocs/frame"] = benchmark::Counter(allocs);
      state.counters["drawCalls"] = renderer.stats().drawCalls;
      state.counters["drawCallsMax"] = drawCallsMax;
      state.counters["triangles"] = renderer.stats().triangles;
      state.counters["renderScale"] = renderer.stats().renderScale;
      state.counters["fps"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
      touch.EndFinger(1);
    }
    world.SetService<Renderer>(nullptr);
  }
  window.Close();
}

BENCHMARK_CAPTURE(BM_StageWindowLoop, Stage_12, "Stage_12", 540, 960, 1.0f)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StageWindowLoop, Stage_12_1080x2340_full, "Stage_12", 1080, 2340, 1.0f)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StageWindowLoop, Stage_12_1080x2340_half, "Stage_12", 1080, 2340, 0.5f)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StageWindowLoop, Stage_12_1080x2340_auto, "Stage_12", 1080, 2340, 0.0f)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
