// Start-up to the main screen being shown, minus the start-up's mandated one second.
//
// Headless: building the main scene and stepping it until the game is Idle with the main screen
// shown. The mandated second is simulated (the headless clock advances by each frame), so the
// figure is the CPU cost of the scene and its ~77 frames.
//
// Window: the binary's own loop with a window (SDL's offscreen driver when no display is set),
// the renderer drawing every frame and the cloud backend as the binary sets it up; wall time from
// before the world is made until the main screen has shown, less the one second the start-up
// waits in real time. Reported as manual time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/MainScene.h"
#include "engine/app/AppLoop.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/CloudBackend.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/UIMainScreen.h"

namespace lurk {
namespace {

bool MainScreenShown() {
  return GameStateManager::CurrentState() == GameState::Idle && GameUIManager::MainScreen() != nullptr &&
         GameUIManager::MainScreen()->Status() == UIAnimStatus::IsShow;
}

std::filesystem::path FreshFolder(const char* name) {
  const auto folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  DataFolder::Init(folder.string());
  return folder;
}

void BM_StartUpToMainScreen(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  FreshFolder("lurk-bench-startup");
  std::int64_t frames = 0;
  for (auto _ : state) {
    Settings::Main().DeleteAll();
    DataManager::ClearClassState();
    auto world = std::make_unique<World>();
    BuildMainScene(*world);
    int n = 0;
    while (!MainScreenShown() && n < 600) {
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

void BM_StartUpToMainScreenWindow(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  const auto folder = FreshFolder("lurk-bench-startup-window");
  std::int64_t frames = 0;
  for (auto _ : state) {
    Settings::Main().DeleteAll();
    DataManager::ClearClassState();
    const auto start = std::chrono::steady_clock::now();
    WorldOptions options;
    options.headless = false;
    auto world = std::make_unique<World>(options);
    CloudBackend::Options backend;
    backend.dataFolder = folder.string();
    world->AddOwnedService(std::make_unique<CloudBackend>(std::move(backend)));
    BuildMainScene(*world);
    world->AddSystem(FramePhase::EndOfFrame, [](World& w) {
      if (MainScreenShown()) w.RequestQuit();
    });
    AppLoop loop(AppLoopOptions{});
    const AppLoopResult result = loop.Run(*world);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds - 1.0);
    frames += result.frames;
    if (!MainScreenShown()) state.SkipWithError("the main screen never showed");
    world.reset();
    DataManager::ClearClassState();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToMainScreenWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
