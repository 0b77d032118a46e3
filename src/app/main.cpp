// lurk: the game. Parses the command line, prepares the data folder and the log, builds the main
// scene and runs the frame loop in a window or headless.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/MainScene.h"
#include "app/ScriptCommands.h"
#include "app/ShotCue.h"
#include "app/StageRun.h"
#if defined(__EMSCRIPTEN__)
#include "app/WebPage.h"
#endif
#include "engine/app/AppLoop.h"
#include "engine/app/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/platform/CloudBackend.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "engine/time/DateTime.h"
#include "engine/ui/UISystem.h"
#include "game/autoplay/StageReporter.h"
#include "game/data/DataManager.h"
#include "game/data/SaveDump.h"
#include "game/gameplay/StageLoaderCheck.h"

namespace {

// --render-scale wins over the setting render_scale (0 or missing: automatic; 0.5 to 1: fixed).
float RenderScaleOf(const lurk::AppOptions& options) {
  using namespace lurk;
  if (options.renderScale >= 0.0f) return options.renderScale;
  const float kept = Settings::Main().GetFloat("render_scale", 0.0f);
  if (kept == 0.0f) return 0.0f;
  if (!(kept >= 0.5f && kept <= 1.0f)) {
    Log::Warningf("[App] The setting render_scale {} is not 0 or 0.5 to 1: the scale is chosen automatically",
                  kept);
    return 0.0f;
  }
  return kept;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lurk;
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions options;
  const CommandLineResult parsed = ParseCommandLine(args, options);
  if (!parsed.ok) {
    std::fprintf(stderr, "lurk: %s\n\n%s", parsed.error.c_str(), Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }

  Log::SetLevel(options.logLevel);
  if (!options.checkStage.empty()) {
    // Only the summary goes to stdout; warnings and errors still reach stderr.
    if (options.logLevel < LogLevel::Warning) Log::SetLevel(LogLevel::Warning);
    const StageCheckResult check = CheckStageFile(options.checkStage);
    if (!check.ok) {
      std::fprintf(stderr, "lurk: %s\n", check.error.c_str());
      return 1;
    }
    std::printf("%s\n", check.summary.c_str());
    return 0;
  }
  if (!DataFolder::Init(options.dataDir)) return 1;
  if (options.resetData || options.dumpSave) {
    // Support tools: one answer on the console, no log file, no game.
    if (options.logLevel < LogLevel::Warning) Log::SetLevel(LogLevel::Warning);
    if (options.resetData) {
      Settings::OpenMain(DataFolder::Path());
      DataManager::Reset();
      std::printf("lurk: game data reset (save file and settings deleted in %s)\n",
                  DataFolder::Path().c_str());
      return 0;
    }
    std::string text;
    std::string error;
    if (!SaveDump::Dump(text, error)) {
      std::fprintf(stderr, "lurk: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", text.c_str());
    return 0;
  }
  const std::string logPath = DataFolder::File("lurk.log");
  if (!Log::OpenFile(logPath)) Log::Warningf("[App] Cannot write the log file {}", logPath);
  Log::Infof("[App] Lurk {} ({}), data folder {}", LURK_VERSION, options.headless ? "headless" : "window",
             DataFolder::Path());
  Settings::OpenMain(DataFolder::Path());
  if (!options.assetsDir.empty()) Resources::SetRoots({options.assetsDir});
  Resources::SetImmediateLoads(options.headless && !options.realtime);
  Reachability::SetOffline(options.offline);
  if (options.online && !options.offline)
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);

  WorldOptions worldOptions;
  worldOptions.headless = options.headless;
  // Headless runs repeat exactly unless a seed says otherwise; a player gets a new run each time.
  worldOptions.seed =
      options.seedGiven ? options.seed
      : options.headless
          ? 1
          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  World world(worldOptions);
  // Headless, the calendar starts at the launch and then moves with the game's clock: a stage's
  // play time is its game time, however fast or loaded the machine runs it.
  struct CalendarBack {
    ~CalendarBack() { LocalClock::Reset(); }  // before the world it reads goes
  } calendarBack;
  if (options.headless && !options.realtime) {
    const DateTime launch = LocalClock::SystemNow();
    LocalClock::SetSource(
        [&world, launch] { return launch + TimeSpan::FromSeconds(world.time().realtimeSinceStartup); });
  }
  // Analytics and remote settings: the data folder's backend.json, overridden by the flags.
  {
    CloudBackend::Options backend;
    backend.dataFolder = DataFolder::Path();
    backend.settings = BackendSettings::LoadFile(DataFolder::Path());
    if (!options.analyticsUrl.empty()) backend.settings.analyticsUrl = options.analyticsUrl;
    if (!options.analyticsKey.empty()) backend.settings.analyticsKey = options.analyticsKey;
    if (!options.remoteConfigUrl.empty()) backend.settings.remoteConfigUrl = options.remoteConfigUrl;
    // Headless, what the start-up check and the fetch answer arrives on the frame it is asked
    // for, however busy the machine (a real-time run keeps the worker and its time-outs).
    backend.runInline = options.headless && !options.realtime;
    world.AddOwnedService(std::make_unique<CloudBackend>(std::move(backend)));
  }
  BuildMainScene(world);
  // --stage, --autoplay, --stages: stages through the menus, a result line for each.
  StageReporter* stageReporter = nullptr;
  if (!options.stageId.empty() || !options.autoplay.empty() || options.stages > 0) {
    StageRunOptions run;
    run.stageId = options.stageId;
    run.autoplay = options.autoplay;
    run.stages = options.stages;
    stageReporter = AttachStageRun(world, run);
  }

  // --end-after: the run ends a moment after something happens, its last frame the picture.
  ShotCue* cue = nullptr;
  if (!options.endAfter.empty()) {
    cue = world.scene().CreateGameObject("ShotCue")->AddComponent<ShotCue>();
    ShotCue::Parse(options.endAfter, cue->event, cue->seconds);
  }

  InputScript script;
  if (!options.scriptPath.empty()) {
    AddGameScriptCommands(script);
    std::string error;
    if (!script.LoadFile(options.scriptPath, error)) {
      Log::Errorf("[Script] {}", error);
      Log::CloseFile();
      return InputScript::kExitScriptError;
    }
    script.Attach(world);
  }

  AppLoopOptions loopOptions;
  loopOptions.headless = options.headless;
  loopOptions.realtime = options.realtime;
  loopOptions.frames = options.frames;
  loopOptions.screenshotPath = options.screenshotPath;
  loopOptions.renderScale = RenderScaleOf(options);
  if (options.windowWidth > 0) {
    loopOptions.window.width = options.windowWidth;
    loopOptions.window.height = options.windowHeight;
  }
  AppLoop loop(loopOptions);
  TouchInput& touch = TouchInput::Of(world);
  loop.AddEventHandler([&touch](const SDL_Event& event) { FeedSdlEvent(touch, event); });
  AppLoop::InstallSignalHandlers();

  // After the loop: the summary, the settings saved, the exit code.
  auto finish = [&](const AppLoopResult& result) {
    const std::string summary = fmt::format("[App] {} frames, {:.2f} simulated s, {:.0f} ms wall",
                                            result.frames, result.simulatedSeconds, result.wallMilliseconds);
    Log::Info(summary);
    Settings::Main().Save();
    // A run that did not reach the results it wanted gives up here (exit 4).
    if (stageReporter != nullptr) stageReporter->Close();
    if (cue != nullptr && !cue->fired()) Log::Errorf("[Shot] {} never came", options.endAfter);
    Log::CloseFile();
    if (DataManager::loadFailed) return 1;
    if (cue != nullptr && !cue->fired()) return 1;  // the game data could not be loaded (logged above)
    if (stageReporter != nullptr && result.exitCode == 0) return stageReporter->exitCode();
    if (result.exitCode == 0 && script.exitCode() != 0) return script.exitCode();
    return result.exitCode;
  };
#if defined(__EMSCRIPTEN__)
  // The page drives the frames; main's locals stay alive under the browser's loop.
  WebPageAttach(world);
  loop.RunInBrowser(world, [finish](const AppLoopResult& result) { WebGameEnded(finish(result)); });
#else
  return finish(loop.Run(world));
#endif
}
