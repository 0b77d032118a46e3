// lurk: the game. Parses the command line, prepares the data folder and the log, builds the main
// scene and runs the frame loop in a window or headless.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/MainScene.h"
#include "engine/app/AppLoop.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/gameplay/StageLoaderCheck.h"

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
  const std::string logPath = DataFolder::File("lurk.log");
  if (!Log::OpenFile(logPath)) Log::Warningf("[App] Cannot write the log file {}", logPath);
  Log::Infof("[App] Lurk {} ({}), data folder {}", LURK_VERSION, options.headless ? "headless" : "window",
             DataFolder::Path());

  WorldOptions worldOptions;
  worldOptions.headless = options.headless;
  // Headless runs repeat exactly unless a seed says otherwise; a player gets a new run each time.
  worldOptions.seed = options.seedGiven ? options.seed
                      : options.headless
                          ? 1
                          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  World world(worldOptions);
  BuildMainScene(world);

  AppLoopOptions loopOptions;
  loopOptions.headless = options.headless;
  loopOptions.realtime = options.realtime;
  loopOptions.frames = options.frames;
  AppLoop loop(loopOptions);
  AppLoop::InstallSignalHandlers();
  const AppLoopResult result = loop.Run(world);

  const std::string summary = fmt::format("[App] {} frames, {:.2f} simulated s, {:.0f} ms wall", result.frames,
                                          result.simulatedSeconds, result.wallMilliseconds);
  Log::Info(summary);
  Log::CloseFile();
  return result.exitCode;
}
