/*
 * Keeps one process-wide map from path to stamp and header facts, with each access made under a
 * single mutex. A caller takes a stamp first, then passes it to Find or Remember.
 */
#include "engine/audio/AudioHeaderCache.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

namespace lurk {

namespace {
struct Known {
  AudioFileStamp stamp;
  AudioFileInfo info;
};

// Opened from workers too (a track's first open may be beside the frames), hence the lock.
std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, Known, std::less<>>& Cache() {
  static std::map<std::string, Known, std::less<>> known;
  return known;
}
}  // namespace

// Directories and other non-regular files give nullopt too, just like a failed stat.
std::optional<AudioFileStamp> AudioFileStamp::Of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  AudioFileStamp stamp;
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  return stamp;
}

std::optional<AudioFileInfo> AudioHeaderCache::Find(const std::string& path, const AudioFileStamp& stamp) {
  std::lock_guard<std::mutex> lock(CacheMutex());
  const auto& known = Cache();
  const auto it = known.find(path);
  // An entry with an outdated stamp is not erased here; the next Remember for that path replaces
  // it.
  if (it == known.end() || !(it->second.stamp == stamp)) return std::nullopt;
  // Returned by value, so the caller holds no reference into the map once the lock is released.
  return it->second.info;
}

void AudioHeaderCache::Remember(const std::string& path, const AudioFileStamp& stamp,
                                const AudioFileInfo& info) {
  std::lock_guard<std::mutex> lock(CacheMutex());
  Cache().insert_or_assign(path, Known{stamp, info});
}

}  // namespace lurk
