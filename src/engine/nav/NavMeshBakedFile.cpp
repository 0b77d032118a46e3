/*
 * Wraps Detour tile data in a 32-byte header and checks it again on the way back. Encode writes
 * the header fields one after another and appends the tile; Decode reads them at the same fixed
 * offsets and returns at the first check that fails, so the order of its checks decides which
 * verdict is given. The offsets in the two must change together, along with kVersion.
 */
#include "engine/nav/NavMeshBakedFile.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <array>
#include <cstring>

#include <fmt/format.h>

namespace lurk::NavMeshBakedFile {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'L', 'U', 'R', 'K', 'N', 'A', 'V', 'M'};
constexpr std::size_t kHeaderBytes = 32;

std::uint64_t Checksum(const std::uint8_t* p, std::size_t n) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

void Put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  // Lowest byte first whatever the machine's own order: 0x0102 in 4 bytes becomes 02 01 00 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint64_t Get(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

// The size Detour's tile layout gives the counts in its header (how dtNavMesh::addTile reads it).
long long LayoutBytes(const dtMeshHeader& h) {
  if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 ||
      h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0) {
    // No file size equals -1, so a negative count fails the comparison in Decode.
    return -1;
  }
  // Rounds up to a multiple of four, as Detour does for each block: 5 becomes 8, 8 stays 8.
  auto align = [](long long x) { return (x + 3) & ~3LL; };
  return align(static_cast<long long>(sizeof(dtMeshHeader))) +
         align(static_cast<long long>(sizeof(float)) * 3 * h.vertCount) +
         align(static_cast<long long>(sizeof(dtPoly)) * h.polyCount) +
         align(static_cast<long long>(sizeof(dtLink)) * h.maxLinkCount) +
         align(static_cast<long long>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
         align(static_cast<long long>(sizeof(float)) * 3 * h.detailVertCount) +
         align(4LL * h.detailTriCount) + align(static_cast<long long>(sizeof(dtBVNode)) * h.bvNodeCount) +
         align(static_cast<long long>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
}

Decoded Refuse(Verdict verdict, std::string reason) {
  Decoded d;
  d.verdict = verdict;
  d.reason = std::move(reason);
  return d;
}

}  // namespace

std::vector<std::uint8_t> Encode(std::uint64_t key, const std::vector<std::uint8_t>& tile) {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(kHeaderBytes + tile.size());
  // Magic at 0, version at 8, tile size at 12, key at 16, checksum at 24, tile from 32.
  Put(out, kVersion, 4);
  Put(out, tile.size(), 4);
  Put(out, key, 8);
  Put(out, Checksum(tile.data(), tile.size()), 8);
  out.insert(out.end(), tile.begin(), tile.end());
  return out;
}

Decoded Decode(const std::vector<std::uint8_t>& bytes, std::uint64_t key) {
  // The length test comes first so that the reads at fixed offsets below stay inside the buffer.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
    return Refuse(Verdict::Broken, "not a navigation mesh file");
  const std::uint8_t* p = bytes.data();
  const auto version = static_cast<std::uint32_t>(Get(p + 8, 4));
  if (version != kVersion)
    return Refuse(Verdict::OtherVersion,
                  fmt::format("file version {}, this game reads {}", version, kVersion));
  const std::uint64_t size = Get(p + 12, 4);
  // A cut or lengthened file stops here: 132 bytes in all must state a size of 100.
  if (size != bytes.size() - kHeaderBytes)
    return Refuse(Verdict::Broken,
                  fmt::format("holds {} bytes of mesh, says {}", bytes.size() - kHeaderBytes, size));
  if (Get(p + 16, 8) != key) return Refuse(Verdict::Stale, "made from other geometry or settings");
  if (Get(p + 24, 8) != Checksum(p + kHeaderBytes, size)) return Refuse(Verdict::Broken, "checksum mismatch");
  if (size < sizeof(dtMeshHeader)) return Refuse(Verdict::Broken, "mesh data too short");
  dtMeshHeader header;
  // Copied into a real header object rather than read through a cast pointer, which the language's
  // aliasing rules do not allow.
  std::memcpy(&header, p + kHeaderBytes, sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC) return Refuse(Verdict::Broken, "not Detour mesh data");
  if (header.version != DT_NAVMESH_VERSION) {
    return Refuse(Verdict::OtherVersion, fmt::format("Detour data version {}, this game reads {}",
                                                     header.version, DT_NAVMESH_VERSION));
  }
  // Detour finds each block by adding up these sizes, so counts that disagree with the length
  // could lead it outside the tile.
  if (LayoutBytes(header) != static_cast<long long>(size))
    return Refuse(Verdict::Broken, "mesh data does not match its own counts");
  Decoded d;
  d.verdict = Verdict::Ok;
  d.tile.assign(bytes.begin() + kHeaderBytes, bytes.end());
  return d;
}

}  // namespace lurk::NavMeshBakedFile
