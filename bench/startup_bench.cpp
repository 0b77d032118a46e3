// Start-up to the main screen, headless: building the main scene and stepping it until the game is
// Idle with the main screen shown. The start-up's mandated one second is simulated (the headless
// clock advances by each frame), so the figure is the CPU cost of the scene and its ~62 frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/UIMainScreen.h"

namespace lurk {
namespace {

void BM_StartUpToMainScreen(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  const auto folder = std::filesystem::temp_directory_path() / "lurk-bench-startup";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  DataFolder::Init(folder.string());
  std::int64_t frames = 0;
  for (auto _ : state) {
    Settings::Main().DeleteAll();
    DataManager::ClearClassState();
    auto world = std::make_unique<World>();
    BuildMainScene(*world);
    int n = 0;
    while ((GameStateManager::CurrentState() != GameState::Idle || GameUIManager::MainScreen() == nullptr ||
            GameUIManager::MainScreen()->Status() != UIAnimStatus::IsShow) &&
           n < 600) {
      world->Step();
      ++n;
    }
    frames += n;
    state.PauseTiming();
    world.reset();
    DataManager::ClearClassState();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToMainScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
