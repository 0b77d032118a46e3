// The save reader on hostile bytes. The first byte picks the route: 0 reads the bytes as a whole
// file (header, checksum and all); anything else wraps the rest in a valid header so the record
// reader itself is reached. Whatever decodes must encode back to the same graph, and typed
// reading of it must fail only with SaveFormatError.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/platform/SaveFile.h"
#include "engine/platform/SaveNodeJson.h"

namespace {

using namespace lurk;

struct Item {
  static constexpr std::string_view SaveTypeName = "StageData";
  std::string id;
  int count = 0;
  bool isUnlocked = false;
  std::int64_t totalTimePlay = 0;
  void WriteSave(SaveNode& r) const {
    r.Put("id", id);
    r.Put("count", count);
    r.Put("isUnlocked", isUnlocked);
    r.Put("totalTimePlay", totalTimePlay);
  }
  void ReadSave(const SaveNode& r) {
    r.Get("id", id);
    r.Get("count", count);
    r.Get("isUnlocked", isUnlocked);
    r.Get("totalTimePlay", totalTimePlay);
  }
};

struct Root {
  static constexpr std::string_view SaveTypeName = "GameData";
  std::shared_ptr<Item> user;
  std::vector<Item> stages;
  std::vector<std::shared_ptr<Item>> skins;
  std::optional<std::string> source;
  float scale = 1;
  double passed = 0;
  std::vector<std::string> tags;
  void WriteSave(SaveNode& r) const {
    r.Put("user", user);
    r.Put("stages", stages);
    r.Put("skins", skins);
    r.Put("source", source);
    r.Put("scale", scale);
    r.Put("passed", passed);
    r.Put("tags", tags);
  }
  void ReadSave(const SaveNode& r) {
    r.Get("user", user);
    r.Get("stages", stages);
    r.Get("skins", skins);
    r.Get("source", source);
    r.Get("scale", scale);
    r.Get("passed", passed);
    r.Get("tags", tags);
  }
};

std::vector<std::uint8_t> Wrap(std::span<const std::uint8_t> payload) {
  // A valid container around any payload: take a real header and patch length and checksum.
  std::vector<std::uint8_t> bytes = SaveFile::Encode(SaveNode::MakeRecord("GameData"));
  bytes.resize(SaveFile::HeaderSize);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  const auto length = static_cast<std::uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : payload) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) bytes[20 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const std::vector<std::uint8_t> bytes =
      data[0] == 0 ? std::vector<std::uint8_t>(rest.begin(), rest.end()) : Wrap(rest);
  std::string error;
  const auto root = SaveFile::Decode(bytes, "GameData", error);
  if (!root) {
    if (error.empty()) std::abort();  // every refusal says why
    return 0;
  }
  const auto again = SaveFile::Decode(SaveFile::Encode(*root), "GameData", error);
  if (!again || !(*again == *root)) std::abort();
  (void)SaveNodeJson::ToText(*root);
  try {
    Root typed;
    root->ReadInto(typed);
    (void)SaveFile::Encode(SaveNode::FromRecord(typed));
  } catch (const SaveFormatError&) {
  }
  return 0;
}
