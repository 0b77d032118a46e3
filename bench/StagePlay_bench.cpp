// Frame cost of stage play, headless and without rendering: the largest shipped stage and the
// sixteen-crew bench stage, median and p99 of a whole frame, and heap allocations per frame in
// steady play; then the bot playing all twelve stages at full speed (simulated seconds per wall
// second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "app/StageRun.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/autoplay/StageReporter.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/StagesAsset.h"
#include "support/AllocationTrace.h"
#include "support/CountingAllocator.h"

namespace lurk {
namespace {

void UseScratchFolder() {
  static const std::string folder = [] {
    const auto p = std::filesystem::temp_directory_path() / "lurk-bench-stage";
    std::filesystem::create_directories(p);
    return p.string();
  }();
  DataFolder::SetPathForTests(folder);
}

WorldOptions Headless() {
  WorldOptions o;
  o.headless = true;
  o.seed = 7;
  return o;
}

// Steps until the flow reaches `wanted` (the flow controller requests it on its own), at most
// `frames` frames.
bool StepUntil(World& world, GameState wanted, int frames) {
  for (int i = 0; i < frames && GameStateManager::CurrentState() != wanted; ++i) world.Step();
  return GameStateManager::CurrentState() == wanted;
}

// The stage loaded through the loading screen as the play button does, started by the flow
// controller, and played for one second: the crew walk their routes, the impostor stands still.
bool StartPlay(World& world, const std::string& id) {
  BuildMainScene(world);
  world.Step();
  for (int i = 0; i < 10 && DataManager::gameData == nullptr; ++i) world.Step();
  if (!DataManager::StagesAsset) return false;
  std::shared_ptr<StageData> chosen;
  for (const auto& s : DataManager::StagesAsset->list) {
    if (s && s->id == id) chosen = s;
  }
  if (!chosen) {  // the bench stage is not in the catalogue
    chosen = std::make_shared<StageData>();
    chosen->id = id;
    chosen->name = id;
    DataManager::StagesAsset->list.push_back(chosen);
  }
  // The start-up sequence runs its course (its backend steps time out headless) up to the main
  // screen.
  if (!StepUntil(world, GameState::Idle, 60 * 30)) return false;
  DataManager::CurrentStage(chosen);
  GameStateManager::LoadGame(false);
  if (!StepUntil(world, GameState::Play, 60 * 30)) return false;
  world.StepFrames(60);
  return GameStateManager::CurrentState() == GameState::Play;
}

// After the crew finished their tasks: the result screen, then the stage again as its restart
// button does, and one more second of play.
bool Replay(World& world) {
  for (int i = 0; i < 600 && GameStateManager::CurrentState() != GameState::GameOver &&
                  GameStateManager::CurrentState() != GameState::Complete;
       ++i)
    world.Step();
  GameStateManager::Restart();
  if (!StepUntil(world, GameState::Play, 60 * 30)) return false;
  world.StepFrames(60);
  return GameStateManager::CurrentState() == GameState::Play;
}

// Frames of play only: when the idle impostor lets the crew finish their tasks the stage is played
// again, and the frames from the end to one second into the next play are left out. Allocations
// are counted over the frames that stay in play; the frame in which a stage ends (its log lines,
// the result screen) is counted apart.
void BM_PlayFrame(benchmark::State& state, const char* id) {
  Log::SetLevel(LogLevel::Warning);
  UseScratchFolder();
  DataManager::ClearClassState();
  auto world = std::make_unique<World>(Headless());
  if (!StartPlay(*world, id)) {
    state.SkipWithError("the stage did not reach play");
    return;
  }
  std::vector<double> micros;
  micros.reserve(20000);
  std::uint64_t playAllocations = 0, endAllocations = 0;
  int replays = 0;
  // LURK_ALLOC_TRACE=1 prints the call stack of every allocation made in the measured frames.
  const bool trace = std::getenv("LURK_ALLOC_TRACE") != nullptr;
  if (trace) bench::AllocationTrace::Arm();
  for (auto _ : state) {
    if (GameStateManager::CurrentState() != GameState::Play) {
      state.PauseTiming();
      if (trace) bench::AllocationTrace::Disarm();
      ++replays;
      const bool again = Replay(*world);
      if (trace) bench::AllocationTrace::Resume();
      state.ResumeTiming();
      if (!again) {
        state.SkipWithError("the stage did not reach play again");
        break;
      }
    }
    const std::uint64_t before = bench::AllocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    world->Step();
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    const std::uint64_t made = bench::AllocationCount() - before;
    (GameStateManager::CurrentState() == GameState::Play ? playAllocations : endAllocations) += made;
  }
  if (trace) {
    bench::AllocationTrace::Disarm();
    bench::AllocationTrace::Report(stderr);
  }
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["allocs_play"] = static_cast<double>(playAllocations);
  state.counters["allocs_at_end"] = static_cast<double>(endAllocations);
  state.counters["replays"] = replays;
  world.reset();
  DataManager::ClearClassState();
}

void BM_BotPlaysAllStages(benchmark::State& state) {
  Log::SetLevel(LogLevel::Warning);
  UseScratchFolder();
  double simulated = 0.0, wall = 0.0;
  int won = 0;
  for (auto _ : state) {
    for (int i = 1; i <= 12; ++i) {
      DataManager::ClearClassState();
      auto world = std::make_unique<World>(Headless());
      BuildMainScene(*world);
      StageReporter* driver =
          AttachStageRun(*world, "Stage_" + std::to_string(i), "win", [](const std::string&) {});
      const auto t0 = std::chrono::steady_clock::now();
      int frames = 0;
      while (!world->quitRequested() && frames < 60 * 600) {
        world->Step();
        ++frames;
      }
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      simulated += frames / 60.0;
      won += driver->resultLine().find("outcome=complete") != std::string::npos ? 1 : 0;
    }
  }
  state.counters["sim_s_per_wall_s"] = simulated / wall;
  state.counters["won_of_12"] = static_cast<double>(won) / static_cast<double>(state.iterations());
  DataManager::ClearClassState();
}

BENCHMARK_CAPTURE(BM_PlayFrame, Stage_12, "Stage_12")->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, Bench_16, "Bench_16")->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BotPlaysAllStages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
