// The JSON reader used for downloaded and packaged documents: hostile text must be refused with
// a reason or give a graph whose own text reads back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/SaveNodeJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lurk;
  std::string error;
  const auto node = SaveNodeJson::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!node) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!SaveNodeJson::Parse(SaveNodeJson::ToText(*node), error)) std::abort();
  return 0;
}
