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
  if (!Begin(world)) return result_;  // no window: nothing ran, nothing to end
  while (Frame(world)) {
  }
  End(world);
  return result_;
}

bool AppLoop::Begin(World& world) {
  result_ = AppLoopResult{};
  start_ = Clock::now();
  gStopRequested.store(false);

  windowed_ = !options_.headless;
  const bool offscreen = options_.headless && !options_.screenshotPath.empty();
  // A headless run draws nothing unless it ends in a picture, which shows the last frame as it
  // would have been drawn: every frame is then prepared for drawing.
  world.SetDrawing(windowed_ || offscreen);
  preparePass_ = 0;
  drawPass_ = 0;
  if (windowed_ || offscreen) {
    if (!StartRenderer(world, offscreen)) {
      if (windowed_) {
        result_.exitCode = 1;
        return false;
      }
    }
  }
  if (renderer_) renderer_->renderScale().Fix(options_.renderScale);
  if (windowed_ && renderer_) {
    // Before the UI pass (order -100) the renderer hands over the drawable size; then it draws.
    preparePass_ = world.AddSystem(
        FramePhase::Render,
        [this](World& w) { renderer_->Prepare(w, window_.DrawableWidth(), window_.DrawableHeight()); }, -200);
    drawPass_ = world.AddSystem(
        FramePhase::Render,
        [this](World& w) { renderer_->Render(w, window_.DrawableWidth(), window_.DrawableHeight()); }, 0);
  } else if (offscreen && renderer_) {
    // A headless picture: every frame is laid out for the picture's size (the camera's framing,
    // the interface, where fingers land), so the frame drawn at the end is the one a player at
    // that size would see; only that last frame builds anything to draw.
    renderer_->enabled = false;
    preparePass_ = world.AddSystem(
        FramePhase::Render,
        [this](World& w) { renderer_->Prepare(w, window_.DrawableWidth(), window_.DrawableHeight()); }, -200);
  }
  last_ = Clock::now();
  return true;
}

bool AppLoop::Frame(World& world) {
  if (gStopRequested.load() || world.quitRequested() || closeRequested_) return false;
  if (options_.frames >= 0 && result_.frames >= options_.frames) return false;
  const float fixedFrame = world.options().fixedFrameTime;
  const Clock::time_point frameStart = Clock::now();
  float delta = fixedFrame;
  if (windowed_) {
    PumpEvents(world);
    if (closeRequested_) return false;
    if (background_) {
      // In the background the game does not run: wait for the next event instead of spinning.
#if !defined(__EMSCRIPTEN__)
      SDL_WaitEventTimeout(nullptr, 100);
#endif
      last_ = Clock::now();
      return true;
    }
    delta = static_cast<float>(std::chrono::duration<double>(frameStart - last_).count());
    if (result_.frames == 0) delta = fixedFrame;
    last_ = frameStart;
#if !defined(__EMSCRIPTEN__)
    // (In a browser a swap interval of 0 would switch the loop from animation frames to timers,
    // running frames the page never shows.)
    window_.SetSwapInterval(world.time().vSyncCount > 0 ? 1 : 0);
#endif
  }

  world.Step(delta);
  ++result_.frames;
  result_.simulatedSeconds += delta;
  if (windowed_) window_.Present();
  if (windowed_ && renderer_ != nullptr && result_.frames > 1) {
    const int fps = world.time().targetFrameRate > 0 ? world.time().targetFrameRate : 60;
#if defined(__EMSCRIPTEN__)
    // The page draws after this returns: the time between its animation frames is what one costs.
    const float spent = delta;
#else
    const float spent = static_cast<float>(SecondsSince(frameStart));  // the pacing's wait aside
#endif
    renderer_->NoteFrameTime(spent, 1.0f / static_cast<float>(fps));
  }

#if !defined(__EMSCRIPTEN__)
  // Pacing: the window follows the target frame rate; a realtime headless run follows its frame time.
  // (In a browser the page's animation frames pace the loop.)
  double frameSeconds = 0.0;
  if (windowed_ && world.time().targetFrameRate > 0) frameSeconds = 1.0 / world.time().targetFrameRate;
  if (!windowed_ && options_.realtime) frameSeconds = fixedFrame;
  if (frameSeconds > 0.0) {
    const double left = frameSeconds - SecondsSince(frameStart);
    if (left > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
#endif
  return true;
}

void AppLoop::End(World& world) {
  if (!options_.screenshotPath.empty()) {
    if (renderer_ != nullptr && renderer_->ready()) {
      // The state of the last frame, drawn once more so the picture never depends on what the
      // swap left in the back buffer.
      renderer_->RenderNow(world, window_.DrawableWidth(), window_.DrawableHeight());
      if (!renderer_->WritePng(options_.screenshotPath)) result_.exitCode = 1;
    } else {
      Log::Errorf("[App] No screenshot {}: there is no GL context", options_.screenshotPath);
      result_.exitCode = 1;
    }
  }
  world.SendApplicationQuit();
  if (preparePass_ != 0) world.RemoveSystem(preparePass_);
  if (drawPass_ != 0) world.RemoveSystem(drawPass_);
  preparePass_ = drawPass_ = 0;
  if (renderer_ != nullptr) world.SetService<Renderer>(nullptr);
  renderer_.reset();
  window_.Close();
  result_.wallMilliseconds = SecondsSince(start_) * 1000.0;
}

}  // namespace lurk
