// Start-up to the main screen being shown, minus the start-up's mandated one second.
//
// Headless: building the main scene and stepping it until the game is Idle with the main screen
// shown. The mandated second is simulated (the headless clock advances by each frame), so the
// figure is the CPU cost of the scene and its ~75 frames.
//
// Window: the binary's own loop with a window (SDL's offscreen driver when no display is set),
// the renderer drawing every frame and the cloud backend as the binary sets it up; wall time from
// before the world is made until the main screen has shown, less the one second the start-up
// waits in real time. Reported as manual time.
//
// Process: the game binary launched headless until its main screen shows (then it quits).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
    state.ResumeTiming();
  }
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToMainScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartUpToMainScreenWindow(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  const auto folder = FreshFolder("lurk-bench-startup-window");
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  std::int64_t frames = 0;
  double sceneMs = 0, firstFrameMs = 0, loadMainMs = 0, showMs = 0;
  for (auto _ : state) {
    Settings::Main().DeleteAll();
    const Clock::time_point start = Clock::now();
    WorldOptions options;
    options.headless = false;
    auto world = std::make_unique<World>(options);
    CloudBackend::Options backend;
    backend.dataFolder = folder.string();
    world->AddOwnedService(std::make_unique<CloudBackend>(std::move(backend)));
    BuildMainScene(*world);
    const Clock::time_point built = Clock::now();
    Clock::time_point firstFrame{}, loadMain{}, end{};
    world->AddSystem(FramePhase::EndOfFrame, [&](World& w) {
      const Clock::time_point now = Clock::now();
      if (firstFrame == Clock::time_point{}) firstFrame = now;
      if (loadMain == Clock::time_point{} && GameStateManager::CurrentState() != GameState::None)
        loadMain = now;
      // The frame that shows the main screen ends the measure (the quit after it does not count).
      if (MainScreenShown() && end == Clock::time_point{}) {
        end = now;
        w.RequestQuit();
      }
    });
    AppLoop loop(AppLoopOptions{});
    const AppLoopResult result = loop.Run(*world);
    if (end == Clock::time_point{}) end = Clock::now();
    state.SetIterationTime(ms(start, end) / 1000.0 - 1.0);
    sceneMs += ms(start, built);
    firstFrameMs += ms(start, firstFrame);
    loadMainMs += ms(start, loadMain) - 1000.0;
    showMs += ms(loadMain, end);
    frames += result.frames;
    if (!MainScreenShown()) state.SkipWithError("the main screen never showed");
    world.reset();
  }
  const auto avg = [&](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
  state.counters["frames"] = avg(static_cast<double>(frames));
  // Where the time goes: the scene, the first drawn frame, the second's overshoot, the main
  // screen's own show animation.
  state.counters["scene_ms"] = avg(sceneMs);
  state.counters["first_frame_ms"] = avg(firstFrameMs);
  state.counters["loadmain_late_ms"] = avg(loadMainMs);
  state.counters["show_ms"] = avg(showMs);
}
BENCHMARK(BM_StartUpToMainScreenWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The whole process, headless: from launching the game binary until it has shown the main screen
// and quit at once (a script waits for PLAY, then quits). Everything a launch pays is in it: the
// dynamic loader, static set-up, the scene, the ~75 frames and the quit. The data folder is in
// memory (/dev/shm when there is one), so the quit's save measures the game, not the disk.
void BM_ProcessLaunchToMainScreen(benchmark::State& state) {
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path base =
      std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
  const std::filesystem::path folder = base / "lurk-bench-launch";
  const std::string script = (base / "lurk-bench-launch.script").string();
  std::ofstream(script) << "wait-ui Canvas/MainScreen/PlayButton visible\nquit\n";
  // LURK_BENCH_GAME measures another build of the game (an older one, to compare).
  const char* other = std::getenv("LURK_BENCH_GAME");
  const std::string game = other != nullptr && *other != '\0' ? other : LURK_BENCH_GAME_BINARY;
  using Clock = std::chrono::steady_clock;
  double cpuMs = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string data = folder.string();
    std::vector<std::string> args = {game,       "--headless", "--data-dir",  data,
                                     "--script", script,       "--log-level", "error"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot launch the game");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // The CPU the game used, which a busy machine does not inflate the way it does the wall time.
    cpuMs += (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not reach the main screen and quit cleanly");
      break;
    }
  }
  state.counters["game_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(folder);
  std::filesystem::remove(script);
}
BENCHMARK(BM_ProcessLaunchToMainScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
