// A played stage drawn as the window draws it: the whole main scene in play, in a hidden 540 × 960
// window on the machine's GL (software on CI), the renderer's prepare and draw passes run by the
// frame as in the game loop. Every stage of the catalogue (Stage_1 … Stage_30), one run each.
// Reports frames per second of step + draw, the most draw calls of a frame (the stage with its
// crew, their HUDs and the in-game screen) and heap allocations per frame of play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MainScene.h"
#include "engine/app/World.h"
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

void BM_StageWindowFrame(benchmark::State& state, const char* id) {
  Log::SetLevel(LogLevel::Warning);
  const auto folder = std::filesystem::temp_directory_path() / "lurk-bench-render";
  std::filesystem::create_directories(folder);
  DataFolder::SetPathForTests(folder.string());
  Window window;
  if (!bench::OpenBenchWindow(window)) {
    state.SkipWithError("no GL context");
    return;
  }
  {
    Renderer renderer;
    renderer.Init();
    WorldOptions o;
    o.headless = true;
    o.seed = 7;
    World world(o);
    world.AddSystem(
        FramePhase::Render,
        [&](World& w) { renderer.Prepare(w, window.DrawableWidth(), window.DrawableHeight()); }, -200);
    world.AddSystem(
        FramePhase::Render,
        [&](World& w) { renderer.Render(w, window.DrawableWidth(), window.DrawableHeight()); }, 0);
    BuildMainScene(world);
    world.Step();
    std::shared_ptr<StageData> chosen;
    if (DataManager::StagesAsset) {
      for (const auto& s : DataManager::StagesAsset->list) {
        if (s && s->id == id) chosen = s;
      }
    }
    if (!chosen) {
      state.SkipWithError("no such stage");
      return;
    }
    if (!StepUntil(world, GameState::Idle, 60 * 30)) {
      state.SkipWithError("no main screen");
      return;
    }
    DataManager::CurrentStage(chosen);
    GameStateManager::LoadGame(false);
    if (!StepUntil(world, GameState::Play, 60 * 30)) {
      state.SkipWithError("the stage did not reach play");
      return;
    }
    world.StepFrames(60);
    int mostCalls = 0, mostTriangles = 0;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    // LURK_ALLOC_TRACE=1 prints the call stack of every allocation made in the measured frames.
    const bool trace = std::getenv("LURK_ALLOC_TRACE") != nullptr;
    if (trace) bench::AllocationTrace::Arm();
    for (auto _ : state) {
      if (GameStateManager::CurrentState() != GameState::Play) {
        state.PauseTiming();
        GameStateManager::Restart();
        StepUntil(world, GameState::Play, 60 * 30);
        world.StepFrames(30);
        state.ResumeTiming();
      }
      const std::uint64_t before = bench::AllocationCount();
      world.Step();
      window.Present();
      if (GameStateManager::CurrentState() == GameState::Play) {
        allocations += bench::AllocationCount() - before;
        ++frames;
      }
      mostCalls = std::max(mostCalls, renderer.stats().drawCalls);
      mostTriangles = std::max(mostTriangles, renderer.stats().triangles);
    }
    if (trace) {
      bench::AllocationTrace::Disarm();
      bench::AllocationTrace::Report(stderr);
    }
    state.counters["drawCalls_max"] = mostCalls;
    state.counters["triangles_max"] = mostTriangles;
    state.counters["allocs/frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  window.Close();
}

// One run per shipped stage, named by its id.
[[maybe_unused]] const bool kEveryStage = [] {
  static std::string ids[30];
  for (int i = 0; i < 30; ++i) {
    ids[i] = "Stage_" + std::to_string(i + 1);
    benchmark::RegisterBenchmark(
        ("BM_StageWindowFrame/" + ids[i]).c_str(),
        [](benchmark::State& state, const std::string* id) { BM_StageWindowFrame(state, id->c_str()); },
        &ids[i])
        ->Iterations(240)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
