/*
 * Turns the argument list into AppOptions, driven by one table of flags. Each row holds a flag's
 * name, its value placeholder, its help text and a function that checks the value and stores it.
 * ParseCommandLine finds the row for each argument, works out where its value comes from and calls
 * that function, stopping at the first error. Usage prints the same rows, so a flag added to the
 * table is parsed and documented together.
 */
#include "app/CommandLine.h"
#include "app/ShotCue.h"
#include "engine/text/FromChars.h"

#include <charconv>
#include <functional>
#include <string_view>

namespace lurk {

namespace {

struct Flag {
  // Compared whole, leading dashes included, so abbreviations are not recognised.
  std::string_view name;
  // Placeholder shown in the usage; empty for switches; in brackets when the value may be left
  // out (the flag then gets an empty value).
  std::string_view value;
  // The views here point at string literals, which live as long as the program; text built at run
  // time would need an owner.
  std::string_view help;
  // Applies the value; false when it is not acceptable.
  std::function<bool(std::string_view, AppOptions&)> apply;
};

// Accepts the text only if all of it is a number: "12" passes, "12x" and an empty text do not. The
// minimum itself is allowed. On failure out keeps its old value.
template <typename T>
bool ParseNumber(std::string_view text, T& out, T minimum) {
  T value{};
  const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < minimum) return false;
  out = value;
  return true;
}

// Built on the first call and shared afterwards, so the pointer to a row that ParseCommandLine
// holds stays valid.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--headless", "", "run without window and sound, with a fixed frame time",
       [](std::string_view, AppOptions& o) { return o.headless = true; }},
      {"--frames", "N", "stop after N frames (then quit as if the window closed)",
       [](std::string_view v, AppOptions& o) { return ParseNumber<std::int64_t>(v, o.frames, 0); }},
      {"--seed", "N", "seed of the random generator (same seed, same run)",
       [](std::string_view v, AppOptions& o) {
         // The result is both stored and returned: a bad seed leaves seedGiven false and also
         // fails the parse.
         return o.seedGiven = ParseNumber<std::uint64_t>(v, o.seed, 0);
       }},
      {"--data-dir", "DIR", "folder for the save, settings and log (default: the per-user folder)",
       [](std::string_view v, AppOptions& o) {
         // Stored before the check, so a refused value is still left in the options; callers have
         // to go by the returned result.
         o.dataDir = std::string(v);
         return !v.empty();
       }},
      {"--assets", "DIR", "folder searched first for packaged resources (also LURK_ASSETS_DIR)",
       [](std::string_view v, AppOptions& o) {
         o.assetsDir = std::string(v);
         return !v.empty();
       }},
      {"--offline", "", "act as if the device had no network connection",
       [](std::string_view, AppOptions& o) { return o.offline = true; }},
      {"--online", "", "act as if the device had a network connection, whatever its interfaces say",
       [](std::string_view, AppOptions& o) { return o.online = true; }},
      {"--realtime", "", "headless: pace frames to the wall clock instead of running flat out",
       [](std::string_view, AppOptions& o) { return o.realtime = true; }},
      {"--log-level", "LEVEL", "debug, info, warning or error (default info)",
       [](std::string_view v, AppOptions& o) { return ParseLogLevel(v, o.logLevel); }},
      {"--reset-data", "", "delete the save file and the settings of the data folder, then exit",
       [](std::string_view, AppOptions& o) { return o.resetData = true; }},
      {"--dump-save", "", "print the save file of the data folder as JSON, then exit",
       [](std::string_view, AppOptions& o) { return o.dumpSave = true; }},
      {"--script", "FILE", "play a scripted session (touches, keys, waits, state checks), then quit",
       [](std::string_view v, AppOptions& o) {
         o.scriptPath = std::string(v);
         return !v.empty();
       }},
      {"--analytics-url", "URL", "send analytics events in batches to this http(s) collector",
       [](std::string_view v, AppOptions& o) {
         o.analyticsUrl = std::string(v);
         return !v.empty();
       }},
      {"--analytics-key", "KEY", "api key sent with every analytics batch (never logged)",
       [](std::string_view v, AppOptions& o) {
         o.analyticsKey = std::string(v);
         return true;
       }},
      {"--remote-config-url", "URL", "fetch remote settings (a JSON object) from this http(s) URL",
       [](std::string_view v, AppOptions& o) {
         o.remoteConfigUrl = std::string(v);
         return !v.empty();
       }},
      {"--check-stage", "FILE",
       "load a stage template headlessly, build its navigation mesh, print a summary and exit",
       [](std::string_view v, AppOptions& o) {
         o.checkStage = std::string(v);
         return !v.empty();
       }},
      {"--stage", "ID",
       "play the stage with this catalogue id from the main menu to its end, print a result line, exit",
       [](std::string_view v, AppOptions& o) {
         o.stageId = std::string(v);
         // The id must be non-empty and made only of letters, digits, underscore and hyphen, which
         // keeps out path separators and dots.
         return !v.empty() &&
                v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") ==
                    std::string_view::npos;
       }},
      {"--autoplay", "[MODE]",
       "a bot plays the impostor and the menus (win, idle, careless or human; default win)",
       [](std::string_view v, AppOptions& o) {
         // The value may be left out, and an empty one selects "win". The mode is then matched
         // exactly, so "Win" is refused.
         o.autoplay = v.empty() ? std::string("win") : std::string(v);
         return o.autoplay == "win" || o.autoplay == "idle" || o.autoplay == "careless" ||
                o.autoplay == "human";
       }},
      {"--stages", "N", "end the session after N stage results, print a session line, quit as a player would",
       [](std::string_view v, AppOptions& o) { return ParseNumber<int>(v, o.stages, 1); }},
      {"--screenshot", "FILE", "write a PNG of the last frame to FILE when the run ends (headless too)",
       [](std::string_view v, AppOptions& o) {
         o.screenshotPath = std::string(v);
         return !v.empty();
       }},
      {"--end-after", "EVENT[:S]",
       "end the run S game seconds after the first kill, discovery, vent or lights (for --screenshot)",
       [](std::string_view v, AppOptions& o) {
         // These two only receive the parsed parts and are dropped. The parse here serves to
         // refuse a bad value early; the option keeps the text as given.
         EventID event = EventID::None;
         float seconds = 0.0f;
         o.endAfter = std::string(v);
         return ShotCue::Parse(v, event, seconds);
       }},
      {"--window-size", "WxH", "window (and headless screenshot) size in pixels, e.g. 1080x2340",
       [](std::string_view v, AppOptions& o) {
         // Splits at the first x: "1080x2340" gives 1080 and 2340. A second x would land in the
         // height and fail as a number.
         const auto x = v.find('x');
         if (x == std::string_view::npos) return false;
         int w = 0, h = 0;
         if (!ParseNumber<int>(v.substr(0, x), w, 64) || !ParseNumber<int>(v.substr(x + 1), h, 64))
           return false;
         // With the minimum above, each side must lie between 64 and 8192 inclusive. The options
         // are written only once both sides have passed, so a bad height does not leave a new
         // width behind.
         if (w > 8192 || h > 8192) return false;
         o.windowWidth = w;
         o.windowHeight = h;
         return true;
       }},
      {"--render-scale", "auto|S",
       "draw the world at S (0.5 to 1) of the window's resolution, or choose it from the frame time (auto, "
       "the default); the setting render_scale keeps a choice",
       [](std::string_view v, AppOptions& o) {
         if (v == "auto") {
           // Zero stands for automatic; it cannot clash with a typed scale, because 0.5 is the
           // smallest one accepted.
           o.renderScale = 0.0f;
           return true;
         }
         float s = 0.0f;
         // Both ends are allowed: 0.5 and 1 pass, 0.4 and 1.2 are refused.
         if (!ParseNumber<float>(v, s, 0.5f) || s > 1.0f) return false;
         o.renderScale = s;
         return true;
       }},
      {"--help", "", "show this help", [](std::string_view, AppOptions& o) { return o.help = true; }},
  };
  return flags;
}

}  // namespace

// Applies the arguments from left to right, so a flag given twice keeps its later value. An error
// returns at once, with the options of the earlier arguments already set.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view inlineValue;
    bool hasInline = false;
    // Only the first equals sign splits, so "--script=a=b.txt" gives the value "a=b.txt".
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInline = true;
    }
    const Flag* flag = nullptr;
    for (const Flag& f : Flags()) {
      if (f.name == arg) flag = &f;
    }
    if (flag == nullptr) return {false, "unknown option '" + args[i] + "'"};
    std::string_view value;
    if (!flag->value.empty()) {
      const bool optional = flag->value.starts_with('[');
      if (hasInline) {
        value = inlineValue;
      } else if (optional && (i + 1 >= args.size() || args[i + 1].starts_with("-"))) {
        // An optional value is taken from the next argument only if that does not start with a
        // dash: "--autoplay --headless" leaves the mode empty and reads --headless as its own
        // flag.
        value = {};
      } else if (i + 1 < args.size()) {
        // Advancing i consumes the value, so the loop does not read it as a flag. A required value
        // may start with a dash: "--frames -5" takes "-5", which the flag's minimum of 0 then
        // refuses.
        value = args[++i];
      } else {
        return {false, std::string(flag->name) + " needs a value (" + std::string(flag->value) + ")"};
      }
    } else if (hasInline) {
      // hasInline is kept apart from the text so that "--headless=" is refused too, although its
      // value is empty.
      return {false, std::string(flag->name) + " takes no value"};
    }
    if (!flag->apply(value, out)) {
      return {false, "bad value '" + std::string(value) + "' for " + std::string(flag->name)};
    }
  }
  return {};
}

std::string Usage() {
  std::string text = "usage: lurk [options]\n\nLurk: a stealth-action game. Options:\n";
  for (const Flag& f : Flags()) {
    std::string left = "  " + std::string(f.name);
    if (!f.value.empty()) left += " " + std::string(f.value);
    // Lines the help up at column 22: "  --seed N" has 10 characters and gets 12 spaces. An entry
    // of 22 or more, such as "  --remote-config-url URL" with 25, gets two spaces instead, since
    // resizing would cut it off.
    if (left.size() < 22)
      left.resize(22, ' ');
    else
      left += "  ";
    text += left + std::string(f.help) + "\n";
  }
  return text;
}

}  // namespace lurk
