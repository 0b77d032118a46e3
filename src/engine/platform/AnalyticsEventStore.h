// The local record of analytics events: one JSON object per line in <folder>/events.jsonl.
// When the file would pass its size cap it becomes events.1.jsonl (replacing the older one) and a
// new file starts, so at most two files are kept. Owned and written by the analytics worker thread.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace lurk {

class AnalyticsEventStore {
 public:
  static constexpr std::size_t DefaultRotateBytes = 1024u * 1024u;

  explicit AnalyticsEventStore(std::string folder, std::size_t rotateBytes = DefaultRotateBytes);
  ~AnalyticsEventStore();
  AnalyticsEventStore(const AnalyticsEventStore&) = delete;
  AnalyticsEventStore& operator=(const AnalyticsEventStore&) = delete;

  // Appends one line (the newline is added here). False, with an error line, when the file
  // cannot be written; the next call tries again.
  bool Append(std::string_view jsonLine);
  void Flush();

  // Creates the folder and checks that a file can be written in it.
  static bool CheckWritable(const std::string& folder, std::string& error);

  std::string CurrentPath() const { return folder_ + "/events.jsonl"; }
  std::string RotatedPath() const { return folder_ + "/events.1.jsonl"; }

 private:
  bool Open();
  void Rotate();

  std::string folder_;
  std::size_t rotateBytes_;
  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace lurk
