/*
 * Appends lines to a file that is opened on first use and kept open, and swaps the file out when
 * the next line would pass the cap. Append drives the rest: Open fills in size_, Rotate closes and
 * renames, and size_ then tracks the bytes written without asking the file system. After a failed
 * write the handle is dropped, so the next Append starts again from Open.
 */
#include "engine/platform/AnalyticsEventStore.h"

#include <filesystem>
#include <system_error>

#include "engine/log/Log.h"

namespace lurk {

namespace fs = std::filesystem;

AnalyticsEventStore::AnalyticsEventStore(std::string folder, std::size_t rotateBytes)
    : folder_(std::move(folder)), rotateBytes_(rotateBytes == 0 ? DefaultRotateBytes : rotateBytes) {}

AnalyticsEventStore::~AnalyticsEventStore() {
  if (file_ != nullptr) std::fclose(file_);
}

bool AnalyticsEventStore::CheckWritable(const std::string& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder + ": " + ec.message();
    return false;
  }
  const std::string probe = folder + "/.probe";
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (f == nullptr) {
    error = "cannot write in " + folder;
    return false;
  }
  const bool wrote = std::fputc('1', f) != EOF;
  // Buffered data may be written only at fclose, so a full disk can show up here rather than at
  // fputc.
  const bool closed = std::fclose(f) == 0;
  fs::remove(probe, ec);
  if (!wrote || !closed) {
    error = "cannot write in " + folder;
    return false;
  }
  return true;
}

bool AnalyticsEventStore::Open() {
  if (file_ != nullptr) return true;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string path = CurrentPath();
  file_ = std::fopen(path.c_str(), "ab");
  if (file_ == nullptr) return false;
  const auto existing = fs::file_size(path, ec);
  size_ = ec ? 0 : static_cast<std::size_t>(existing);
  return true;
}

void AnalyticsEventStore::Rotate() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  std::error_code ec;
  fs::rename(CurrentPath(), RotatedPath(), ec);  // replaces the older rotated file
  // If the rename fails the current file is deleted, which keeps to the cap at the price of its
  // lines.
  if (ec) fs::remove(CurrentPath(), ec);
  size_ = 0;
}

bool AnalyticsEventStore::Append(std::string_view jsonLine) {
  if (!Open()) {
    if (!reportedFailure_) Log::Errorf("[Backend] cannot open the analytics event file {}", CurrentPath());
    reportedFailure_ = true;
    return false;
  }
  // The 1 is the newline. With a cap of 100 and 90 bytes written, a 9-byte line still fits and a
  // 10-byte line rotates. An empty file takes a line of any length, even one over the cap.
  if (size_ > 0 && size_ + jsonLine.size() + 1 > rotateBytes_) {
    Rotate();
    if (!Open()) return false;
  }
  const bool ok = std::fwrite(jsonLine.data(), 1, jsonLine.size(), file_) == jsonLine.size() &&
                  std::fputc('\n', file_) != EOF;
  if (!ok) {
    // Logged once per run of failures; the next successful write re-arms it.
    if (!reportedFailure_) Log::Errorf("[Backend] cannot write the analytics event file {}", CurrentPath());
    reportedFailure_ = true;
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  reportedFailure_ = false;
  size_ += jsonLine.size() + 1;
  return true;
}

void AnalyticsEventStore::Flush() {
  if (file_ != nullptr) std::fflush(file_);
}

}  // namespace lurk
