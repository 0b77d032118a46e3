// A navigation mesh made ahead of time (the build's stage step writes one beside each stage): a
// small header, the key of the geometry and settings it was built from, and the Detour tile data
// with its checksum. Reading checks all of it before Detour sees a byte; any mismatch is a reason
// to build at load instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lurk {

namespace NavMeshBakedFile {

inline constexpr std::uint32_t kVersion = 1;

std::vector<std::uint8_t> Encode(std::uint64_t key, const std::vector<std::uint8_t>& tile);

enum class Verdict : std::uint8_t { Ok, Broken, OtherVersion, Stale };

struct Decoded {
  Verdict verdict = Verdict::Broken;
  std::string reason;              // why it cannot be used, for the log
  std::vector<std::uint8_t> tile;  // when Ok
};

// The tile, when `bytes` is a whole file of this version built for `key`.
Decoded Decode(const std::vector<std::uint8_t>& bytes, std::uint64_t key);

}  // namespace NavMeshBakedFile

}  // namespace lurk
