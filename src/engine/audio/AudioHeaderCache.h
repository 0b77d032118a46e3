// What each sound file's header said (channels, rate, frames), remembered for the process by
// path with the file's size, change time and inode, so a world that mixes nothing opens a clip
// that an earlier world opened without reading its file again. A changed file reads as unknown.
// Only facts about files are kept here; clips, buffers and voices stay with their world.
#pragma once

#include "engine/audio/AudioDecoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lurk {

// Which version of a file is on disk.
struct AudioFileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t inode = 0;
  bool operator==(const AudioFileStamp&) const = default;

  // nullopt when the path cannot be looked at.
  static std::optional<AudioFileStamp> Of(const std::string& path);
};

class AudioHeaderCache {
 public:
  // The header of `path` as it was when the file had `stamp`; nullopt when not known.
  static std::optional<AudioFileInfo> Find(const std::string& path, const AudioFileStamp& stamp);
  static void Remember(const std::string& path, const AudioFileStamp& stamp, const AudioFileInfo& info);
};

}  // namespace lurk
