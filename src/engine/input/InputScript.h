// A scripted session for headless runs: a text file of one command per line, played frame by frame
// into the World (fingers, keys, waits). '#' starts a comment; blank lines are skipped. Commands come
// from a table, so layers above the engine add their own (game states, interface taps) with
// AddCommand before the file is parsed. Every line is checked when the file is parsed; an error
// names the file and line and the run exits with code 2. The run ends after the last line.
//
//   wait SECONDS   game time        frames N       frames to let pass
//   touch X Y      finger down      move X Y       finger moves      release   finger up
//   tap X Y        down, up a frame later            key NAME   Escape, Back, Space, ...
//   quit           ends the run
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lurk {

class World;
class TouchInput;
class InputScript;

struct ScriptContext {
  World& world;
  TouchInput& input;
  InputScript& script;
  int line;  // 1-based line of the command running
};

class InputScript {
 public:
  // Called every frame until it returns true (done); then the next line runs in the same frame.
  using Step = std::function<bool(ScriptContext&)>;
  // Checks the arguments; returns the step, or sets `error` and returns an empty step.
  using Parser = std::function<Step(const std::vector<std::string>& args, std::string& error)>;

  static constexpr int kExitScriptError = 2;
  static constexpr int kExitExpectationFailed = 3;
  // The script's own finger.
  static constexpr long long kScriptFinger = 1000;

  InputScript();  // with the engine's commands

  void AddCommand(std::string name, std::string usage, Parser parser);
  bool HasCommand(std::string_view name) const { return commands_.count(std::string(name)) != 0; }

  // Parses a whole script; on failure `error` reads "FILE:LINE: what is wrong".
  bool Parse(std::string_view text, std::string_view sourceName, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);

  // Plays the parsed script in `world`, starting with its next frame.
  void Attach(World& world);

  // Ends the run: logs `message` as an error when code != 0 and asks the world to quit.
  void Finish(ScriptContext& context, int exitCode, const std::string& message = {});

  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }
  std::size_t lineCount() const { return lines_.size(); }
  const std::string& sourceName() const { return sourceName_; }

 private:
  struct Command {
    std::string usage;
    Parser parser;
  };
  struct Line {
    int number;
    std::string text;
    Step step;
  };
  void RunFrame(World& world);

  std::map<std::string, Command, std::less<>> commands_;
  std::vector<Line> lines_;
  std::string sourceName_;
  std::size_t next_ = 0;
  bool lineStarted_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
  int system_ = 0;
};

// Number parsing shared by commands: the whole text must be a finite number.
bool ParseScriptFloat(const std::string& text, float& out);
bool ParseScriptInt(const std::string& text, long long& out);

}  // namespace lurk
