/*
 * Sends each line that passes the level to the console, to an appended file and to the attached
 * sinks, in that order. One process-wide LogState holds the level, the file and the sink list;
 * Log::Write takes its mutex once for the whole line, so lines from several threads do not
 * interleave. The file's size is counted as it grows and triggers a rotation. LogCapture builds on
 * this: it registers a sink that copies lines into a buffer of its own, and lowers the level if it
 * must.
 */
#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

namespace lurk {

namespace {

struct LogState {
  std::mutex mutex;
  std::atomic<LogLevel> level{LogLevel::Info};
  bool console = true;
  std::FILE* file = nullptr;
  std::string path;
  std::size_t size = 0;  // bytes in the current file
  std::size_t rotateBytes = Log::DefaultRotateBytes;
  int nextSinkId = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
  // Never destroyed: logging works during static teardown.
  static LogState* state = new LogState();  // NOLINT(cppcoreguidelines-owning-memory)
  return *state;
}

// "lurk.log" → "lurk.1.log": the older half of the log.
std::string RotatedPath(const std::string& path) {
  const std::filesystem::path p(path);
  return (p.parent_path() / (p.stem().string() + ".1" + p.extension().string())).string();
}

// Called with the lock held: the current file becomes the older one (replacing it) and a new one starts.
void Rotate(LogState& s) {
  // The file must be closed before the rename: Windows refuses to move one that is still open.
  if (s.file != nullptr) std::fclose(s.file);  // NOLINT(cppcoreguidelines-owning-memory)
  std::error_code ec;
  std::filesystem::rename(s.path, RotatedPath(s.path), ec);
  s.file = std::fopen(s.path.c_str(), ec ? "w" : "a");  // a file that cannot move starts over
  s.size = 0;
}

}  // namespace

std::string Log::RotatedFilePath(const std::string& path) { return RotatedPath(path); }

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

bool ParseLogLevel(std::string_view text, LogLevel& out) {
  // Only the exact lower-case names match; on any other text `out` keeps its value.
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (text == LogLevelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (level < s.level.load(std::memory_order_relaxed)) return;
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.console) {
    std::FILE* out = level >= LogLevel::Warning ? stderr : stdout;
    if (level == LogLevel::Info) {
      std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
    } else {
      std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
  }
  if (s.file != nullptr) {
    const int n =
        std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    std::fflush(s.file);
    if (n > 0) s.size += static_cast<std::size_t>(n);
    // Checked after the write, so a line is never split across files and the file may pass the
    // limit by part of one line.
    if (s.size >= s.rotateBytes) Rotate(s);
  }
  // Sinks run with the log's mutex held, so a sink must not write to the log or add or remove
  // sinks: the mutex is not recursive.
  for (auto& [id, sink] : s.sinks) sink(level, text);
}

void Log::SetLevel(LogLevel level) { State().level.store(level); }
LogLevel Log::Level() { return State().level.load(std::memory_order_relaxed); }

void Log::SetConsole(bool on) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().console = on;
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file != nullptr) std::fclose(s.file);  // NOLINT(cppcoreguidelines-owning-memory): the log owns it
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  s.path = path;
  s.size = 0;
  if (s.file == nullptr) return false;
  std::error_code ec;
  // Bytes left by earlier runs count too; a file already at the limit is rotated before the first
  // line.
  const auto existing = std::filesystem::file_size(path, ec);
  if (!ec) s.size = static_cast<std::size_t>(existing);
  if (s.size >= s.rotateBytes) Rotate(s);
  return s.file != nullptr;
}

void Log::SetFileRotateBytes(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().rotateBytes = bytes > 0 ? bytes : DefaultRotateBytes;
}

void Log::CloseFile() { OpenFile(""); }

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.nextSinkId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

// Shared by the capture and its sink; its own mutex lets Lines and Count read while other threads
// log.
struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

LogCapture::LogCapture(LogLevel minimum) : previousLevel_(Log::Level()), state_(std::make_shared<State>()) {
  // Only ever lowered: with the level at Info, a minimum of Debug opens it to Debug, while a
  // minimum of Warning leaves it and the sink drops the Info lines.
  if (minimum < previousLevel_) Log::SetLevel(minimum);
  auto state = state_;
  sinkId_ = Log::AddSink([state, minimum](LogLevel level, std::string_view text) {
    if (level < minimum) return;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  // Puts back the level seen at construction, whatever was set since, so nested captures must end
  // in reverse order.
  Log::SetLevel(previousLevel_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  int n = 0;
  for (const auto& line : state_->lines) {
    // Counts lines, not occurrences: a line that holds the fragment twice adds one.
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace lurk
