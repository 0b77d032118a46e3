// Events waiting to reach the collector, oldest first, bounded by count and by bytes: when a new
// event does not fit, the oldest ones go. Kept in <data>/analytics/queue.jsonl between launches.
// Owned by the analytics upload worker; not thread-safe by itself.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace lurk {

class AnalyticsOfflineQueue {
 public:
  static constexpr std::size_t DefaultMaxEvents = 1000;
  static constexpr std::size_t DefaultMaxBytes = 256u * 1024u;

  explicit AnalyticsOfflineQueue(std::size_t maxEvents = DefaultMaxEvents,
                                 std::size_t maxBytes = DefaultMaxBytes);

  // Adds one serialized event; answers how many events were dropped to make room (an event
  // bigger than the whole byte bound is itself dropped and counted).
  std::size_t Push(std::string item);
  // How many front items make one batch of at most maxItems and about maxBytes (at least one
  // when not empty).
  std::size_t BatchCount(std::size_t maxItems, std::size_t maxBytes) const;
  void PopFront(std::size_t count);
  void Clear();

  const std::deque<std::string>& Items() const { return items_; }
  std::size_t Size() const { return items_.size(); }
  std::size_t Bytes() const { return bytes_; }
  bool Empty() const { return items_.empty(); }

  // Writes every item, one per line, to a temporary file renamed over `path`.
  bool Save(const std::string& path) const;
  // Replaces the contents with the valid lines of `path` (bounds applied, oldest dropped);
  // answers how many lines were rejected as broken. A missing file is an empty queue.
  std::size_t Load(const std::string& path);

 private:
  std::size_t maxEvents_;
  std::size_t maxBytes_;
  std::deque<std::string> items_;
  std::size_t bytes_ = 0;
};

}  // namespace lurk
