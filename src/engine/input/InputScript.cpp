/*
 * Turns script text into a list of steps and plays them inside the World's event phase. Parse
 * looks up the first word of a line in the command table and lets that command's parser check the
 * arguments and build a Step. RunFrame then calls the current step each frame until it returns
 * true, and goes straight on to the next one. Steps act by queueing input in TouchInput or by
 * calling Finish, which ends the run. Commands must be added before Parse, and Parse must come
 * before the frames that play the script.
 */
#include "engine/input/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"

namespace lurk {

// The whole text has to be consumed, so "1.5x" fails. The second finite check covers values such
// as 1e39, which fit a double but not a float; `out` has already been written by then.
bool ParseScriptFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = static_cast<float>(v);
  return std::isfinite(out);
}

// Base 10 is fixed: "010" is ten, and "0x10" fails because parsing stops at the x. `out` is
// written only on success.
bool ParseScriptInt(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  out = v;
  return true;
}

namespace {

bool Point(const std::vector<std::string>& args, float& x, float& y, std::string& error) {
  if (args.size() != 2 || !ParseScriptFloat(args[0], x) || !ParseScriptFloat(args[1], y)) {
    error = "expects two numbers X Y (pixels, origin bottom-left)";
    return false;
  }
  return true;
}

bool NoArgs(const std::vector<std::string>& args, std::string& error) {
  if (!args.empty()) error = "takes no arguments";
  return args.empty();
}

}  // namespace

InputScript::InputScript() {
  AddCommand("wait", "wait SECONDS", [](const std::vector<std::string>& args, std::string& error) -> Step {
    float seconds = 0.0f;
    if (args.size() != 1 || !ParseScriptFloat(args[0], seconds) || seconds < 0.0f) {
      error = "expects one number of seconds, 0 or more";
      return {};
    }
    // The deadline is held through a pointer because the lambda's own captures are const when it
    // is called. -1 means not started: the wait counts from the first frame the step runs, not
    // from parsing.
    auto end = std::make_shared<float>(-1.0f);
    return [seconds, end](ScriptContext& c) {
      const float now = c.world.time().time;
      if (*end < 0.0f) *end = now + seconds;
      // The small tolerance absorbs float rounding in the summed clock. A wait of 0.5 begun at 2.0
      // ends at 2.5, and a frame at 2.499995 already counts as done, sparing an extra frame.
      return now >= *end - 1e-5f;
    };
  });
  AddCommand("frames", "frames N", [](const std::vector<std::string>& args, std::string& error) -> Step {
    long long n = 0;
    if (args.size() != 1 || !ParseScriptInt(args[0], n) || n < 0 || n > 100000000) {
      error = "expects a whole number of frames, 0 or more";
      return {};
    }
    auto left = std::make_shared<long long>(-1);
    return [n, left](ScriptContext&) {
      // With N = 2 the first call sets 2 and leaves 1, the second leaves 0, and the third returns
      // true, so two frames pass before the next line runs. N = 0 is done at once.
      if (*left < 0) *left = n;
      if (*left == 0) return true;
      --*left;
      return false;
    };
  });
  AddCommand("touch", "touch X Y", [](const std::vector<std::string>& args, std::string& error) -> Step {
    float x = 0, y = 0;
    if (!Point(args, x, y, error)) return {};
    return [x, y](ScriptContext& c) {
      // A second press on a held finger would be taken as a move by TouchInput::Process, so the
      // old touch is lifted first to make this a new one.
      if (c.input.IsTouching(kScriptFinger)) c.input.EndFinger(kScriptFinger);
      c.input.BeginFinger(kScriptFinger, {x, y});
      return true;
    };
  });
  AddCommand("move", "move X Y", [](const std::vector<std::string>& args, std::string& error) -> Step {
    float x = 0, y = 0;
    if (!Point(args, x, y, error)) return {};
    return [x, y](ScriptContext& c) {
      if (!c.input.IsTouching(kScriptFinger)) {
        // Finish sets the finished flag, which stops RunFrame's loop; the value returned after it
        // no longer matters.
        c.script.Finish(c, kExitScriptError, "move without a touch");
        return true;
      }
      c.input.MoveFinger(kScriptFinger, {x, y});
      return true;
    };
  });
  AddCommand("release", "release", [](const std::vector<std::string>& args, std::string& error) -> Step {
    if (!NoArgs(args, error)) return {};
    return [](ScriptContext& c) {
      if (!c.input.IsTouching(kScriptFinger)) {
        c.script.Finish(c, kExitScriptError, "release without a touch");
        return true;
      }
      c.input.EndFinger(kScriptFinger);
      return true;
    };
  });
  AddCommand("tap", "tap X Y", [](const std::vector<std::string>& args, std::string& error) -> Step {
    float x = 0, y = 0;
    if (!Point(args, x, y, error)) return {};
    auto pressed = std::make_shared<bool>(false);
    return [x, y, pressed](ScriptContext& c) {
      // The step runs twice: the first call presses and returns false, so RunFrame calls it again
      // next frame, and the flag then leads it to the lift.
      if (!*pressed) {
        if (c.input.IsTouching(kScriptFinger)) c.input.EndFinger(kScriptFinger);
        c.input.BeginFinger(kScriptFinger, {x, y});
        *pressed = true;
        return false;  // lifted on the next frame, as a quick press
      }
      c.input.EndFinger(kScriptFinger, {x, y});
      return true;
    };
  });
  AddCommand("key", "key NAME", [](const std::vector<std::string>& args, std::string& error) -> Step {
    InputKey key;
    if (args.size() != 1 || !ParseInputKey(args[0], key)) {
      error = "expects a key name: Escape, Back, Space, Return, Tab, Backspace, Left, Right, Up or Down";
      return {};
    }
    return [key](ScriptContext& c) {
      // Both events are queued before the same Process pass, so a key that was not held reads as
      // pressed and released within one frame and is not held afterwards.
      c.input.PressKey(key);
      c.input.ReleaseKey(key);
      return true;
    };
  });
  AddCommand("quit", "quit", [](const std::vector<std::string>& args, std::string& error) -> Step {
    if (!NoArgs(args, error)) return {};
    return [](ScriptContext& c) {
      c.script.Finish(c, 0);
      return true;
    };
  });
}

// Adding a name that already exists replaces the earlier command. Lines parsed before that keep
// the steps they were given.
void InputScript::AddCommand(std::string name, std::string usage, Parser parser) {
  commands_[std::move(name)] = Command{std::move(usage), std::move(parser)};
}

bool InputScript::Parse(std::string_view text, std::string_view sourceName, std::string& error) {
  sourceName_ = std::string(sourceName);
  lines_.clear();
  next_ = 0;
  lineStarted_ = false;
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Without a '#', find gives npos and substr keeps the whole line. A '#' cuts the line wherever
    // it stands, even inside a word.
    std::string body = raw.substr(0, raw.find('#'));
    std::istringstream words(body);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty()) continue;
    const auto it = commands_.find(parts[0]);
    if (it == commands_.end()) {
      error = fmt::format("{}:{}: unknown command '{}'", sourceName_, number, parts[0]);
      return false;
    }
    const std::vector<std::string> args(parts.begin() + 1, parts.end());
    std::string why;
    Step step = it->second.parser(args, why);
    // An empty step is the sign of failure; the parser's message is optional.
    if (!step) {
      error = fmt::format("{}:{}: {}: {} (usage: {})", sourceName_, number, parts[0],
                          why.empty() ? "bad arguments" : why, it->second.usage);
      return false;
    }
    // The line as written, without its comment and surrounding blanks, for the log.
    const auto first = body.find_first_not_of(" \t\r");
    // Both searches find something, since a line without words was skipped above. For "  touch 10
    // 20  " first is 2 and last is 12, which keeps 11 characters.
    const auto last = body.find_last_not_of(" \t\r");
    lines_.push_back({number, body.substr(first, last - first + 1), std::move(step)});
  }
  return true;
}

bool InputScript::LoadFile(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = fmt::format("{}: cannot read the script", path);
    return false;
  }
  // The file is read as raw bytes; a '\r' left by Windows line ends counts as a blank when Parse
  // splits the words.
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path, error);
}

// The system captures `this`, so the script must outlive the world's use of it and must not be
// moved after attaching.
void InputScript::Attach(World& world) {
  // Creates the input service if the world has none yet, so that it exists before the first script
  // frame.
  TouchInput::Of(world);
  // Before the touch layer (order 100), so what a line injects is seen in the same frame.
  system_ = world.AddSystem(
      FramePhase::Events, [this](World& w) { RunFrame(w); }, 50);
}

// The first call decides the exit code; later ones are ignored. The message is logged only for a
// nonzero code.
void InputScript::Finish(ScriptContext& context, int exitCode, const std::string& message) {
  if (finished_) return;
  finished_ = true;
  exitCode_ = exitCode;
  if (exitCode != 0) {
    Log::Errorf("[Script] {}:{}: {}", sourceName_, context.line, message);
  } else {
    Log::Infof("[Script] {} finished", sourceName_);
  }
  context.world.RequestQuit();
}

void InputScript::RunFrame(World& world) {
  if (finished_) return;
  TouchInput& input = TouchInput::Of(world);
  while (next_ < lines_.size() && !finished_) {
    Line& line = lines_[next_];
    ScriptContext context{world, input, *this, line.number};
    if (!lineStarted_) {
      lineStarted_ = true;
      Log::Debugf("[Script] line {}: {}", line.number, line.text);
    }
    // Returning here keeps next_ on the same line and lineStarted_ set, so the step is called
    // again next frame without being logged again.
    if (!line.step(context)) return;
    lineStarted_ = false;
    ++next_;
  }
  if (!finished_ && next_ >= lines_.size()) {
    ScriptContext context{world, input, *this, lines_.empty() ? 0 : lines_.back().number};
    Finish(context, 0);
  }
}

}  // namespace lurk
