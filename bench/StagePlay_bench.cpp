// Frame cost of stage play, headless and without rendering: the largest shipped stage and the
// sixteen-crew bench stage, median and p99 of a whole frame, and heap allocations per frame in
// steady play; then the bot playing all twelve stages at full speed (simulated seconds per wall
// second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// The stage set up and played for one second, the crew walking their routes.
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
  GameStateManager::LoadMain();
  GameStateManager::Idle();
  DataManager::CurrentStage(chosen);
  GameStateManager::Init();
  for (int i = 0; i < 600 && GameStateManager::CurrentState() != GameState::Ready; ++i) world.Step();
  if (GameStateManager::CurrentState() != GameState::Ready) return false;
  GameStateManager::Play();
  world.StepFrames(60);
  return GameStateManager::CurrentState() == GameState::Play;
}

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
  const bench::AllocationScope allocations;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    world->Step();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  const double perFrame = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["allocs/frame"] = perFrame;
  state.counters["allocs_total"] = static_cast<double>(allocations.Count());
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
      StageReporter* driver = AttachStageRun(*world, "Stage_" + std::to_string(i), "win", [](const std::string&) {});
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
