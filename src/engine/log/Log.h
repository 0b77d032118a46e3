// The engine log: four levels, console and file sinks, and sinks that tests (and the debug
// panel) can attach. Thread-safe; texts are passed through exactly as given.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lurk {

enum class LogLevel : std::uint8_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);
bool ParseLogLevel(std::string_view text, LogLevel& out);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <typename... Args>
  static void Debugf(fmt::format_string<Args...> f, Args&&... args) {
    if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    if (Enabled(LogLevel::Info)) Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Lines below this level are dropped before they reach any sink (default: Info).
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  static bool Enabled(LogLevel level) { return level >= Level(); }

  // Console output (stderr for warnings and errors, stdout otherwise); on by default.
  static void SetConsole(bool on);
  // Appends to a file (the data folder's lurk.log); empty path closes it. When the file reaches
  // the rotation size it becomes lurk.1.log (replacing the older one) and a new file starts, so
  // the log never holds more than about twice that size.
  static constexpr std::size_t DefaultRotateBytes = 1024u * 1024u;
  static bool OpenFile(const std::string& path);
  static void SetFileRotateBytes(std::size_t bytes);
  static std::string RotatedFilePath(const std::string& path);
  static void CloseFile();

  // Extra sinks receive every line that passes the level; the id removes them again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects log lines while alive; for tests that check what was logged.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(LogLevel minimum = LogLevel::Debug);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  int sinkId_ = -1;
  LogLevel previousLevel_;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace lurk
