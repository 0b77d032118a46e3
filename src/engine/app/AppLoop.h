// Runs a World frame after frame, in a window or headless, until the window closes, SIGINT
// arrives, the game asks to quit or the frame budget is spent; then delivers the quit notification.
// The windowed run pumps SDL events (quit, minimise/restore and the mobile background events become
// OnApplicationPause) and paces itself to Time::targetFrameRate; headless runs step a fixed frame
// time as fast as they can, or paced to real time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Window.h"

union SDL_Event;

namespace lurk {

class Renderer;
class World;

struct AppLoopOptions {
  bool headless = false;
  bool realtime = false;     // headless only: one fixed frame per frame time of wall clock
  std::int64_t frames = -1;  // stop after this many frames; -1 = until asked to quit
  WindowOptions window;
  // Writes a PNG of the last frame when the run ends. Headless runs then draw on a hidden window
  // of SDL's offscreen driver (only that last frame); headless runs without it have no GL at all.
  std::string screenshotPath;
  // The world's share of the window's resolution: 0 chooses it from the frame time, 0.5-1 fixes it.
  float renderScale = 0.0f;
};

struct AppLoopResult {
  int exitCode = 0;
  std::int64_t frames = 0;
  double simulatedSeconds = 0.0;  // unscaled game seconds stepped
  double wallMilliseconds = 0.0;
};

class AppLoop {
 public:
  explicit AppLoop(AppLoopOptions options);
  ~AppLoop();
  AppLoop(const AppLoop&) = delete;
  AppLoop& operator=(const AppLoop&) = delete;

  // Handlers see every SDL event before the loop acts on it (input, UI); windowed runs only.
  using EventHandler = std::function<void(const SDL_Event&)>;
  void AddEventHandler(EventHandler handler);

  AppLoopResult Run(World& world);
#if defined(__EMSCRIPTEN__)
  // The browser owns the frame loop: this hands the frames to requestAnimationFrame and never
  // returns (main's stack stays as it is); `finished` runs once the loop ends, with the result.
  [[noreturn]] void RunInBrowser(World& world, std::function<void(const AppLoopResult&)> finished);
  // The page went hidden or visible again (visibilitychange): pause or resume the game at once,
  // even while no frames run.
  static void OnPageVisibility(bool hidden);
#endif

  static void InstallSignalHandlers();

  Window& window() { return window_; }
  // The renderer while a run has a GL context (also a World service), else nullptr.
  Renderer* renderer() { return renderer_.get(); }

 private:
  // Run is Begin, Frame until it answers false, then End.
  bool Begin(World& world);
  bool Frame(World& world);
  void End(World& world);
  void PumpEvents(World& world);
  void SetBackground(World& world, bool background);
  bool StartRenderer(World& world, bool offscreen);
  void HandleKey(const SDL_Event& event);

  AppLoopOptions options_;
  Window window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<EventHandler> handlers_;
  bool background_ = false;
  bool closeRequested_ = false;
  bool sdlStarted_ = false;

  // The run in progress.
  AppLoopResult result_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
  bool windowed_ = false;
  int preparePass_ = 0;
  int drawPass_ = 0;
};

}  // namespace lurk
