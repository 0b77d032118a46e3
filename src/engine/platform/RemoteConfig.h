// Remote settings: the game's defaults, values fetched with an HTTP GET of a JSON object of keys
// to values, and the values in use after activation. Fetched values are hostile input: a body
// over the size cap or that is not a JSON object is refused whole; unknown keys, values of
// another type than their default, non-finite numbers and numbers outside the key's range are
// dropped one by one with a warning, so the cache keeps only values that passed.
// The last good fetch is kept in <folder>/remote_config.json and used until the next good one;
// a fetch time in the future (a clock set back, a hand-edited file) counts as stale.
// More than `maxFetchesPerHour` fetches that reach the network within an hour answer throttled.
// Thread-safe: fetches run on the analytics worker, lookups come from the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AnalyticsValue.h"
#include "engine/platform/BackendTransport.h"
#include "engine/platform/RemoteConfigInfo.h"

namespace lurk {

class RemoteConfig {
 public:
  using Defaults = std::map<std::string, AnalyticsValue, std::less<>>;
  using Values = std::map<std::string, std::string, std::less<>>;
  struct Range {
    double min = 0.0;
    double max = 0.0;
  };
  // The allowed span of each numeric key, both ends included; a key without one takes any
  // value its default's type can hold.
  using Ranges = std::map<std::string, Range, std::less<>>;
  using Clock = std::function<std::int64_t()>;  // Unix time in milliseconds
  static constexpr const char* CacheFileName = "remote_config.json";
  static constexpr std::size_t DefaultMaxBodyBytes = 64u * 1024u;

  struct Options {
    std::string folder;  // where the last good fetch is kept; empty = nowhere
    std::string url;     // empty = no server: every fetch fails at once
    double timeoutSeconds = 10.0;
    std::size_t maxBodyBytes = DefaultMaxBodyBytes;
    int maxFetchesPerHour = 5;
    Clock clock;         // empty = the system clock
    BackendSendFn send;  // empty = BackendSend
  };

  explicit RemoteConfig(Options options);

  void SetDefaults(Defaults defaults);
  // Set before the defaults: the cached values are checked again against both.
  void SetRanges(Ranges ranges);
  // Blocking: answers from the cache when the values in use are younger than the expiry,
  // otherwise asks the server. Call from a worker thread.
  RemoteConfigFetchResult Fetch(double cacheExpirationHours);
  // Makes the last fetched values the ones in use; false when there was nothing new.
  bool Activate();

  // The value in use as text: the activated remote value, else the default.
  std::optional<std::string> GetValue(std::string_view key) const;
  // Every known key: the defaults and the activated remote keys.
  std::vector<std::string> Keys() const;
  RemoteConfigInfo Info() const;

  // The accepted values of a body, as text, checked against the defaults; nullopt (with
  // `error`) when the body is refused whole. `filtered` receives the accepted part as JSON.
  static std::optional<Values> ParseValues(std::string_view body, const Defaults& defaults,
                                           std::string& error, std::string* filtered = nullptr,
                                           bool warn = true, const Ranges* ranges = nullptr);
  static std::int64_t SystemNowMs();

 private:
  std::int64_t Now() const;
  void LoadCache();
  void SaveCache(const std::string& filtered, std::int64_t fetchTimeMs);

  Options options_;
  mutable std::mutex mutex_;
  Defaults defaults_;
  Ranges ranges_;
  Values active_;
  Values fetched_;
  bool hasFetched_ = false;  // fetched_ holds values not yet activated
  std::string cachedBody_;   // the last good fetch as saved, checked again when defaults change
  std::int64_t cachedTimeMs_ = 0;
  RemoteConfigInfo info_;
  std::deque<std::int64_t> recentFetchesMs_;
};

}  // namespace lurk
