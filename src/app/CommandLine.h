// The command line of the lurk binary: every flag, its value and its line of help in one table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace lurk {

struct AppOptions {
  bool headless = false;
  bool realtime = false;
  bool help = false;
  std::int64_t frames = -1;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string assetsDir;   // searched before the built-in asset folders
  bool online = false;     // a network as far as the game can tell (the item videos answer at once)
  bool offline = false;    // no network: every download and remote fetch fails as "no internet"
  std::string scriptPath;  // a scripted session to play
  std::string screenshotPath;
  int windowWidth = 0;  // --window-size; 0 = the window's default
  int windowHeight = 0;
  float renderScale = -1.0f;  // --render-scale: 0 automatic, 0.5-1 fixed; -1 = as the setting says
  LogLevel logLevel = LogLevel::Info;
  bool resetData = false;
  bool dumpSave = false;
  std::string analyticsUrl;     // analytics collector; empty = the data folder's backend.json
  std::string analyticsKey;     // the collector's api key
  std::string remoteConfigUrl;  // remote settings; empty = the data folder's backend.json
  std::string checkStage;       // a stage template to check headlessly, then exit
  std::string stageId;          // a stage to play from the menu to its end, then exit
  std::string autoplay;         // "win", "idle" or "careless": a bot plays the impostor and the menus
  int stages = 0;               // end the session after this many stage results (0 = no count)
  std::string endAfter;         // "EVENT[:SECONDS]": end the run that long after it first happens
};

struct CommandLineResult {
  bool ok = true;
  std::string error;  // what was wrong, for the line above the usage
};

// Parses argv[1..]; unknown flags, missing values and bad numbers are errors.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& out);

// The usage text listing every flag.
std::string Usage();

}  // namespace lurk
