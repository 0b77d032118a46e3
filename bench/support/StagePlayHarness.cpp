/*
 * Drives the game's own flow without a window to measure what frames of play cost. StartStagePlay
 * builds a world, waits for the main screen, picks the stage and loads it; MeasurePlayFrames then
 * times one step per iteration and, with the timing paused, calls ReplayStage whenever the stage
 * has left play. Game state, settings and the data folder are reached through statics, so the
 * scratch folder is set before the world is made. Allocations in play also set a program-wide
 * flag, which StagePlayMain turns into the exit code.
 */
#include "support/StagePlayHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/StagesAsset.h"
#include "game/screens/FirstGameHints.h"
#include "support/AllocationTrace.h"
#include "support/CountingAllocator.h"

namespace lurk::bench {
namespace {

WorldOptions Headless() {
  WorldOptions o;
  o.headless = true;
  // A fixed seed, so that runs start from the same random sequence.
  o.seed = 7;
  o.drawing = false;  // as a headless run without pictures
  return o;
}

// Steps until the flow reaches `wanted` (the flow controller requests it on its own), at most
// `frames` frames.
bool StepUntil(World& world, GameState wanted, int frames) {
  for (int i = 0; i < frames && GameStateManager::CurrentState() != wanted; ++i) world.Step();
  // Checked again because the loop also ends when the frames run out.
  return GameStateManager::CurrentState() == wanted;
}

bool gSteadyPlayAllocated = false;

// Sorts its own copy, which leaves the caller's samples in frame order. The index is size * p
// rounded down: 200 samples at 0.99 give index 198. The clamp keeps p = 1 inside the vector.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * p))];
}

}  // namespace

void UseScratchFolder() {
  // The static's initialiser runs once, so the folder is created on the first call, while the path
  // is set again on every call.
  static const std::string folder = [] {
    const auto p = std::filesystem::temp_directory_path() / "lurk-bench-stage";
    std::filesystem::create_directories(p);
    return p.string();
  }();
  DataFolder::SetPathForTests(folder);
}

std::unique_ptr<World> StartStagePlay(const std::string& id, std::string& error) {
  auto world = std::make_unique<World>(Headless());
  BuildMainScene(*world);
  world->Step();
  // A returning player's play: the first game's hints (a line, a ring, a setting saved, each once
  // per install) were seen long ago.
  for (int h = 0; h < static_cast<int>(FirstGameHints::Hint::Count); ++h)
    Settings::Main().SetInt(FirstGameHints::SettingKey(static_cast<FirstGameHints::Hint>(h)), 1);
  for (int i = 0; i < 10 && DataManager::gameData == nullptr; ++i) world->Step();
  if (!DataManager::StagesAsset) {
    error = "the stage catalogue did not load";
    return nullptr;
  }
  std::shared_ptr<StageData> chosen;
  for (const auto& s : DataManager::StagesAsset->list) {
    if (s && s->id == id) chosen = s;
  }
  if (!chosen) {  // the bench stages are not in the catalogue
    chosen = std::make_shared<StageData>();
    chosen->id = id;
    chosen->name = id;
    DataManager::StagesAsset->list.push_back(chosen);
  }
  // The start-up sequence runs its course (its backend steps time out headless) up to the main
  // screen.
  if (!StepUntil(*world, GameState::Idle, 60 * 30)) {
    error = "the main screen did not show";
    return nullptr;
  }
  // LoadGame is not told which stage to open, so the choice goes through DataManager first.
  DataManager::CurrentStage(chosen);
  GameStateManager::LoadGame(false);
  if (!StepUntil(*world, GameState::Play, 60 * 30)) {
    error = id + " did not reach play";
    return nullptr;
  }
  world->StepFrames(60);
  if (GameStateManager::CurrentState() != GameState::Play) {
    error = id + " ended within its first second";
    return nullptr;
  }
  return world;
}

bool ReplayStage(World& world) {
  // Play may have been left for a state that is not yet an ending, so this gives the flow up to
  // 600 frames to get there. The restart is requested even if that wait runs out.
  for (int i = 0; i < 600 && GameStateManager::CurrentState() != GameState::GameOver &&
                  GameStateManager::CurrentState() != GameState::Complete;
       ++i)
    world.Step();
  GameStateManager::Restart();
  if (!StepUntil(world, GameState::Play, 60 * 30)) return false;
  world.StepFrames(60);
  return GameStateManager::CurrentState() == GameState::Play;
}

double PlayFrameStats::Median() const { return Percentile(micros, 0.5); }
double PlayFrameStats::P99() const { return Percentile(micros, 0.99); }

void MeasurePlayFrames(benchmark::State& state, const std::string& id, std::unique_ptr<World>* keep) {
  UseScratchFolder();
  std::string error;
  std::unique_ptr<World> world = StartStagePlay(id, error);
  if (!world) {
    state.SkipWithError(error.c_str());
    return;
  }
  PlayFrameStats stats;
  // Room for every planned iteration is taken up front. The push_back below lies between the two
  // readings of the allocation count, so a growing vector would be reported as an allocation made
  // by play.
  stats.micros.reserve(static_cast<std::size_t>(state.max_iterations));
  const bool trace = std::getenv("LURK_ALLOC_TRACE") != nullptr;
  if (trace) AllocationTrace::Arm();
  for (auto _ : state) {
    if (GameStateManager::CurrentState() != GameState::Play) {
      state.PauseTiming();
      // The replay's own allocations stay out of the trace. Resume is used afterwards because Arm
      // would clear the stacks gathered so far.
      if (trace) AllocationTrace::Disarm();
      ++stats.replays;
      const bool again = ReplayStage(*world);
      if (trace) AllocationTrace::Resume();
      state.ResumeTiming();
      if (!again) {
        state.SkipWithError("the stage did not reach play again");
        break;
      }
    }
    const std::uint64_t before = AllocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    world->Step();
    stats.micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    const std::uint64_t made = AllocationCount() - before;
    // The loop only steps a world in play, so a frame still in play afterwards was play throughout.
    (GameStateManager::CurrentState() == GameState::Play ? stats.playAllocations : stats.endAllocations) +=
        made;
  }
  if (stats.playAllocations > 0) {
    // Never cleared, so one benchmark that allocates in play fails the whole program, whatever
    // runs after it.
    gSteadyPlayAllocated = true;
    std::fprintf(
        stderr,
        "STEADY PLAY ALLOCATED: %llu allocation(s) in %zu frames of %s (LURK_ALLOC_TRACE=1 shows where)\n",
        static_cast<unsigned long long>(stats.playAllocations), stats.micros.size(), id.c_str());
  }
  if (trace) {
    AllocationTrace::Disarm();
    AllocationTrace::Report(stderr);
  }
  if (!stats.micros.empty()) {
    state.counters["median_us"] = stats.Median();
    state.counters["p99_us"] = stats.P99();
    state.counters["allocs_play"] = static_cast<double>(stats.playAllocations);
    state.counters["allocs_at_end"] = static_cast<double>(stats.endAllocations);
    state.counters["replays"] = stats.replays;
  }
  if (keep != nullptr) {
    *keep = std::move(world);
    // The caller now owns the world, which outlives this call; without keep it is destroyed below.
    return;
  }
  world.reset();
}

bool SteadyPlayAllocated() { return gSteadyPlayAllocated; }

int StagePlayMain(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!gSteadyPlayAllocated) return 0;
  std::fprintf(stderr, "FAIL: steady play allocated (see the lines above)\n");
  return 1;
}

}  // namespace lurk::bench
