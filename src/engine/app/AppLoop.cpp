#include "engine/app/AppLoop.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Renderer.h"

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
  renderer_.reset();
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
      case SDL_KEYDOWN: HandleKey(event); break;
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

bool AppLoop::StartRenderer(World& world, bool offscreen) {
  // A headless picture needs a context but no display: SDL's offscreen driver gives one.
  if (offscreen && std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Errorf("[App] Cannot start SDL: {}", SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  WindowOptions windowOptions = options_.window;
  if (offscreen) windowOptions.hidden = true;
  if (!window_.Open(windowOptions)) {
    Log::Error(offscreen
                   ? "[App] No offscreen GL context could be made"
                   : "[App] No window could be opened; run with --headless on a machine without a display");
    return false;
  }
  renderer_ = std::make_unique<Renderer>();
  if (!renderer_->Init()) {
    renderer_.reset();
    Log::Error("[App] The renderer could not start");
    return false;
  }
  world.SetService<Renderer>(renderer_.get());
  return true;
}

void AppLoop::HandleKey(const SDL_Event& event) {
  if (event.key.repeat != 0) return;
  if (event.key.keysym.sym == SDLK_F11) {
    window_.ToggleFullscreen();
  } else if (event.key.keysym.sym == SDLK_F12 && renderer_ != nullptr) {
    const std::string name = fmt::format("screenshot-{}.png", SDL_GetTicks64());
    const std::string path = DataFolder::File(name);
    if (!path.empty()) renderer_->RequestScreenshot(path);
  }
}

AppLoopResult AppLoop::Run(World& world) {
  AppLoopResult result;
  const Clock::time_point start = Clock::now();
  gStopRequested.store(false);

  const bool windowed = !options_.headless;
  const bool offscreen = options_.headless && !options_.screenshotPath.empty();
  int preparePass = 0;
  int drawPass = 0;
  if (windowed || offscreen) {
    if (!StartRenderer(world, offscreen)) {
      if (windowed) {
        result.exitCode = 1;
        return result;
      }
    }
  }
  if (windowed && renderer_) {
    // Before the UI pass (order -100) the renderer hands over the drawable size; then it draws.
    preparePass = world.AddSystem(
        FramePhase::Render,
        [this](World& w) { renderer_->Prepare(w, window_.DrawableWidth(), window_.DrawableHeight()); }, -200);
    drawPass = world.AddSystem(
        FramePhase::Render,
        [this](World& w) { renderer_->Render(w, window_.DrawableWidth(), window_.DrawableHeight()); }, 0);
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

  if (!options_.screenshotPath.empty()) {
    if (renderer_ != nullptr && renderer_->ready()) {
      // The state of the last frame, drawn once more so the picture never depends on what the
      // swap left in the back buffer.
      renderer_->RenderNow(world, window_.DrawableWidth(), window_.DrawableHeight());
      if (!renderer_->WritePng(options_.screenshotPath)) result.exitCode = 1;
    } else {
      Log::Errorf("[App] No screenshot {}: there is no GL context", options_.screenshotPath);
      result.exitCode = 1;
    }
  }
  world.SendApplicationQuit();
  if (preparePass != 0) world.RemoveSystem(preparePass);
  if (drawPass != 0) world.RemoveSystem(drawPass);
  if (renderer_ != nullptr) world.SetService<Renderer>(nullptr);
  renderer_.reset();
  window_.Close();
  result.wallMilliseconds = SecondsSince(start) * 1000.0;
  return result;
}

}  // namespace lurk
