/*
 * Holds serialised events in a deque and keeps bytes_ equal to the sum of their sizes through each
 * push, pop and clear. BatchCount only measures a batch and PopFront removes it as a separate
 * step, so a caller can keep the items when a send fails. Save and Load move the contents to and
 * from a file with one item per line, and Load feeds its lines through Push so the same bounds
 * apply.
 */
#include "engine/platform/AnalyticsOfflineQueue.h"

#include "engine/platform/BoundedRead.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/platform/AnalyticsEventJson.h"

namespace lurk {

AnalyticsOfflineQueue::AnalyticsOfflineQueue(std::size_t maxEvents, std::size_t maxBytes)
    : maxEvents_(maxEvents == 0 ? 1 : maxEvents), maxBytes_(maxBytes == 0 ? 1 : maxBytes) {}

std::size_t AnalyticsOfflineQueue::Push(std::string item) {
  if (item.size() > maxBytes_) return 1;
  std::size_t dropped = 0;
  // Ends at the latest with an empty queue, where the item fits because it passed the size test
  // above. With maxBytes_ 100 and items of 40 and 50, pushing 30 drops only the 40.
  while (!items_.empty() && (items_.size() + 1 > maxEvents_ || bytes_ + item.size() > maxBytes_)) {
    bytes_ -= items_.front().size();
    items_.pop_front();
    ++dropped;
  }
  bytes_ += item.size();
  items_.push_back(std::move(item));
  return dropped;
}

std::size_t AnalyticsOfflineQueue::BatchCount(std::size_t maxItems, std::size_t maxBytes) const {
  std::size_t count = 0;
  std::size_t bytes = 0;
  for (const auto& item : items_) {
    if (count >= maxItems) break;
    // The first item is taken whatever its size, or an oversized one would block the queue for
    // good. Sizes 40, 40, 40 with maxBytes 100 give 2.
    if (count > 0 && bytes + item.size() > maxBytes) break;
    bytes += item.size();
    ++count;
  }
  return count;
}

void AnalyticsOfflineQueue::PopFront(std::size_t count) {
  while (count-- > 0 && !items_.empty()) {
    bytes_ -= items_.front().size();
    items_.pop_front();
  }
}

void AnalyticsOfflineQueue::Clear() {
  items_.clear();
  bytes_ = 0;
}

bool AnalyticsOfflineQueue::Save(const std::string& path) const {
  namespace fs = std::filesystem;
  const std::string temp = path + ".tmp";
  {
    // Written in its own scope so the stream is closed before the rename; until then the old file
    // at path is untouched.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const auto& item : items_) {
      out.write(item.data(), static_cast<std::streamsize>(item.size()));
      out.put('\n');
    }
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

std::size_t AnalyticsOfflineQueue::Load(const std::string& path) {
  Clear();
  // The size is checked before a byte is read: the file is written only by us and never holds
  // more than the bounds, so a larger one is not ours to load.
  const std::size_t cap = 2 * maxBytes_ + maxEvents_;
  std::string text;
  const BoundedReadStatus read = ReadBoundedFile(path, cap, text);
  if (read == BoundedReadStatus::Missing) return 0;
  if (read != BoundedReadStatus::Ok) {
    Log::Warningf("[Backend] offline queue {} {}; not read", path, BoundedReadReason(read, cap));
    return 0;
  }
  std::size_t rejected = 0;
  std::size_t dropped = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    // Testing the size here counts an oversized line as rejected; Push would report it as dropped.
    if (line.size() > maxBytes_ || !AnalyticsIsBatchItem(line)) {
      ++rejected;
      continue;
    }
    dropped += Push(std::move(line));
  }
  if (dropped > 0)
    Log::Warningf("[Backend] offline queue: dropped {} oldest saved events over the limit", dropped);
  return rejected;
}

}  // namespace lurk
