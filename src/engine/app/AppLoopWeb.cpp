// The frame loop in a browser: the page's animation frames call one Frame each; a hidden page
// pauses the game at once (and its save reaches IndexedDB) even though no frame runs while hidden.
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

#include <utility>

#include "engine/app/AppLoop.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/BetweenFrames.h"
#include "engine/platform/DataFolder.h"

namespace lurk {
namespace {

struct BrowserRun {
  AppLoop* loop = nullptr;
  World* world = nullptr;
  std::function<void(const AppLoopResult&)> finished;
};

BrowserRun* gRun = nullptr;

}  // namespace

void AppLoop::RunInBrowser(World& world, std::function<void(const AppLoopResult&)> finished) {
  static BrowserRun run;
  run.loop = this;
  run.world = &world;
  run.finished = std::move(finished);
  if (!Begin(world)) {
    if (run.finished) run.finished(result_);
    emscripten_exit_with_live_runtime();
  }
  gRun = &run;
  EM_ASM({
    if (Module.onGameStarted) Module.onGameStarted();
  });
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto* r = static_cast<BrowserRun*>(arg);
        // What worker threads do elsewhere (backend tasks, analytics rounds) runs here.
        BetweenFrames::RunAll();
        if (r->loop->Frame(*r->world)) return;
        emscripten_cancel_main_loop();
        gRun = nullptr;
        r->loop->End(*r->world);
        DataFolder::Flush();
        if (r->finished) r->finished(r->loop->result_);
      },
      &run, 0, 1);
  __builtin_unreachable();
}

void AppLoop::OnPageVisibility(bool hidden) {
  if (gRun == nullptr) return;
  AppLoop& loop = *gRun->loop;
  Log::Infof("[App] The page is {}", hidden ? "hidden: pausing" : "visible again: resuming");
  loop.SetBackground(*gRun->world, hidden);
  // The time away is not game time.
  if (!hidden) loop.last_ = std::chrono::steady_clock::now();
  // The pause saved the game; the page may be gone before it is shown again.
  if (hidden) DataFolder::Flush();
}

}  // namespace lurk

extern "C" EMSCRIPTEN_KEEPALIVE void lurk_page_visibility(int hidden) {
  lurk::AppLoop::OnPageVisibility(hidden != 0);
}

#endif
