// Frame cost of stage play, headless and without rendering: the largest shipped stage and the
// sixteen-crew bench stage, median and p99 of a whole frame, and heap allocations per frame in
// steady play; then the bot playing all twelve stages at full speed (simulated seconds per wall
// second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/MainScene.h"
#include "app/StageRun.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "game/autoplay/StageReporter.h"
#include "game/data/DataManager.h"
#include "support/StagePlayHarness.h"

namespace lurk {
namespace {

WorldOptions Headless() {
  WorldOptions o;
  o.headless = true;
  o.seed = 7;
  o.drawing = false;  // as a headless run without pictures
  return o;
}

void BM_PlayFrame(benchmark::State& state, const char* id) {
  Log::SetLevel(LogLevel::Warning);
  bench::MeasurePlayFrames(state, id);
}

void BM_BotPlaysAllStages(benchmark::State& state) {
  Log::SetLevel(LogLevel::Warning);
  bench::UseScratchFolder();
  double simulated = 0.0, wall = 0.0;
  int won = 0;
  for (auto _ : state) {
    for (int i = 1; i <= 12; ++i) {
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
}

BENCHMARK_CAPTURE(BM_PlayFrame, Stage_12, "Stage_12")->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, Bench_16, "Bench_16")->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BotPlaysAllStages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lurk

int main(int argc, char** argv) { return lurk::bench::StagePlayMain(argc, argv); }
