// The settings-store reader on hostile bytes: raw files, and (first byte non-zero) record graphs
// inside a valid header. A decoded store must encode back to a store with the same keys.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/platform/SaveFile.h"
#include "engine/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lurk;
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::vector<std::uint8_t> bytes(rest.begin(), rest.end());
  if (data[0] != 0) {
    SaveNode record = SaveNode::MakeRecord("Settings");
    // Fields from the fuzzer: pairs of (kind byte, key bytes, value bytes) separated by 0xFF.
    std::size_t i = 0;
    while (i < rest.size()) {
      const std::uint8_t kind = rest[i++];
      std::string key;
      while (i < rest.size() && rest[i] != 0xFF) key.push_back(static_cast<char>(rest[i++]));
      ++i;
      std::int64_t number = 0;
      for (int k = 0; k < 8 && i < rest.size(); ++k) number = (number << 8) | rest[i++];
      switch (kind % 5) {
        case 0: record.Add(key, SaveNode::MakeInt(number)); break;
        case 1: record.Add(key, SaveNode::MakeFloat(static_cast<double>(number) / 7.0)); break;
        case 2: record.Add(key, SaveNode::MakeString(key + key)); break;
        case 3: record.Add(key, SaveNode::MakeNull()); break;
        default: record.Add(key, SaveNode::MakeList()); break;
      }
    }
    bytes = SaveFile::Encode(record);
  }
  std::string error;
  const auto values = Settings::Decode(bytes, error);
  if (!values) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto again = Settings::Decode(Settings::Encode(*values), error);
  if (!again || again->size() != values->size()) std::abort();
  for (const auto& [key, value] : *values) {
    if (again->find(key) == again->end() || again->at(key).index() != value.index()) std::abort();
  }
  return 0;
}
