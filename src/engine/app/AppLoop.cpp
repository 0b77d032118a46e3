#include "engine/app/AppLoop.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/app/World.h"
#include "engine/log/Log.h"

namespace lurk {

namespace {
std::atomic<bool> gStopRequested{false};

extern "C" void OnStopSignal(int /*signal*/) { gStopRequested.store(true); }

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}
}  // namespace

AppLoop::AppLoop(AppLoopOptions options) : options_(std::move(options)) {}

AppLoop::~AppLoop() {
  window_.Close();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void AppLoop::AddEventHandler(EventHandler handler) { handlers_.push_back(std::move(handler)); }

void AppLoop::RequestStop() { gStopRequested.store(true); }

void AppLoop::InstallSignalHandlers() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

void AppLoop::SetBackground(World& world, bool background) {
  if (background == background_) return;
  background_ = background;
  world.SendApplicationPause(background);
}

void AppLoop::PumpEvents(World& world) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    for (const EventHandler& handler : handlers_) handler(event);
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: closeRequested_ = true; break;
      case SDL_APP_WILLENTERBACKGROUND: SetBackground(world, true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetBackground(world, false); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) SetBackground(world, true);
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) SetBackground(world, false);
        break;
      default: break;
    }
  }
}

AppLoopResult AppLoop::Run(World& world) {
  AppLoopResult result;
  const Clock::time_point start = Clock::now();
  gStopRequested.store(false);

  const bool windowed = !options_.headless;
  int clearPass = 0;
  if (windowed) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Errorf("[App] Cannot start SDL: {}", SDL_GetError());
      result.exitCode = 1;
      return result;
    }
    sdlStarted_ = true;
    if (!window_.Open(options_.window)) {
      Log::Error("[App] No window could be opened; run with --headless on a machine without a display");
      result.exitCode = 1;
      return result;
    }
    // Until a renderer takes the frame over, each frame at least clears to the background colour.
    clearPass = world.AddSystem(
        FramePhase::Render,
        [this](World&) {
          glViewport(0, 0, window_.DrawableWidth(), window_.DrawableHeight());
          glClearColor(0.06f, 0.07f, 0.12f, 1.0f);
          glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        },
        -1000);
  }

  Clock::time_point last = Clock::now();
  const float fixedFrame = world.options().fixedFrameTime;
  while (!gStopRequested.load() && !world.quitRequested() && !closeRequested_) {
    if (options_.frames >= 0 && result.frames >= options_.frames) break;
    const Clock::time_point frameStart = Clock::now();
    float delta = fixedFrame;
    if (windowed) {
      PumpEvents(world);
      if (closeRequested_) break;
      if (background_) {
        // In the background the game does not run: wait for the next event instead of spinning.
        SDL_WaitEventTimeout(nullptr, 100);
        last = Clock::now();
        continue;
      }
      delta = static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
      if (result.frames == 0) delta = fixedFrame;
      last = frameStart;
      window_.SetSwapInterval(world.time().vSyncCount > 0 ? 1 : 0);
    }

    world.Step(delta);
    ++result.frames;
    result.simulatedSeconds += delta;
    if (windowed) window_.Present();

    // Pacing: the window follows the target frame rate; a realtime headless run follows its frame time.
    double frameSeconds = 0.0;
    if (windowed && world.time().targetFrameRate > 0) frameSeconds = 1.0 / world.time().targetFrameRate;
    if (!windowed && options_.realtime) frameSeconds = fixedFrame;
    if (frameSeconds > 0.0) {
      const double left = frameSeconds - SecondsSince(frameStart);
      if (left > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
  }

  world.SendApplicationQuit();
  if (clearPass != 0) world.RemoveSystem(clearPass);
  window_.Close();
  result.wallMilliseconds = SecondsSince(start) * 1000.0;
  return result;
}

}  // namespace lurk
