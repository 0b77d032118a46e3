// Remote settings on hostile bodies: the fetched JSON and the cached file. A body is refused with
// a reason or gives values that are each of their default's type and inside their range, and the
// accepted part, read again, gives the same values. The first byte picks the route: 0 reads the
// rest as the cache file the game wrote itself, anything else as a fetched body.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/platform/RemoteConfig.h"

namespace {

using namespace lurk;

const RemoteConfig::Defaults& Defaults() {
  static const RemoteConfig::Defaults d = {{"timePlayToShowAds", AnalyticsValue(30.0f)},
                                           {"timePlayReduceToShowAds", AnalyticsValue(15.0f)},
                                           {"suggestUpdateVersion", AnalyticsValue(std::int32_t{1909090100})},
                                           {"bigCount", AnalyticsValue(std::int64_t{7})},
                                           {"greeting", AnalyticsValue(std::string("hi"))}};
  return d;
}

const RemoteConfig::Ranges& Ranges() {
  static const RemoteConfig::Ranges r = {{"timePlayToShowAds", {10.0, 3600.0}},
                                         {"timePlayReduceToShowAds", {0.0, 3600.0}},
                                         {"suggestUpdateVersion", {0.0, 2112312359.0}}};
  return r;
}

void CheckValues(const RemoteConfig::Values& values) {
  for (const auto& [key, text] : values) {
    if (Defaults().find(key) == Defaults().end()) std::abort();
    const auto range = Ranges().find(key);
    if (range == Ranges().end()) continue;
    const double d = std::strtod(text.c_str(), nullptr);
    if (!(d >= range->second.min && d <= range->second.max)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Log::SetConsole(false);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] == 0) {
    static const std::string folder = "/tmp/lurk-fuzz-remote-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    {
      std::ofstream out(folder + "/" + RemoteConfig::CacheFileName, std::ios::binary | std::ios::trunc);
      out.write(body.data(), static_cast<std::streamsize>(body.size()));
    }
    RemoteConfig::Options options;
    options.folder = folder;
    RemoteConfig config(options);
    config.SetRanges(Ranges());
    config.SetDefaults(Defaults());
    for (const std::string& key : config.Keys()) {
      if (!config.GetValue(key)) std::abort();
    }
    return 0;
  }
  std::string error;
  std::string filtered;
  const auto values = RemoteConfig::ParseValues(body, Defaults(), error, &filtered, false, &Ranges());
  if (!values) {
    if (error.empty()) std::abort();
    return 0;
  }
  CheckValues(*values);
  const auto again = RemoteConfig::ParseValues(filtered, Defaults(), error, nullptr, false, &Ranges());
  if (!again || *again != *values) std::abort();
  return 0;
}
