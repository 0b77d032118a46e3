/*
 * Fetches a JSON object of settings over HTTP, filters its entries by the type and range of their
 * defaults, and answers lookups as text. Values move in two steps: Fetch leaves the accepted ones
 * in fetched_, and Activate copies them to active_, which GetValue asks before the defaults. The
 * accepted part also goes to a cache file. The constructor loads that file as plain JSON, and
 * SetDefaults turns it into active values, since the filter needs defaults to check against. One
 * mutex guards the changing state and is released while the request runs.
 */
#include "engine/platform/RemoteConfig.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/platform/BackendSettings.h"
#include "engine/platform/BoundedRead.h"
#include "engine/text/FromChars.h"

namespace lurk {

namespace {

using json = nlohmann::json;
constexpr std::int64_t HourMs = 3'600'000;

// Keys come from the server: quote them (escaping control characters) and keep log lines short.
std::string LogKey(const std::string& key) {
  // The cut at 64 bytes can split a multi-byte character; the replace handler in the dump below
  // then substitutes it, where the default handler would throw.
  std::string shown = key.size() > 64 ? key.substr(0, 64) + "..." : key;
  return json(shown).dump(-1, ' ', true, json::error_handler_t::replace);
}

std::string NumberText(double d) {
  // Whole numbers print without a fraction, so 3.0 gives "3". Below 1e15 a double holds whole
  // numbers exactly and the cast cannot overflow.
  if (std::floor(d) == d && std::fabs(d) < 1e15) return fmt::format("{}", static_cast<std::int64_t>(d));
  std::string text = fmt::format("{}", d);
  if (text.find_first_of("eE") == std::string::npos) return text;
  // Spells out what would otherwise carry an exponent: 1e-7 becomes "0.000000100" and is trimmed
  // to "0.0000001". Anything that rounds to nothing at nine decimals, such as 1e-12, ends as "0".
  text = fmt::format("{:.9f}", d);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The point stops the trimming above, so 1e20 keeps its own zeros and loses just the point.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The accepted text of one remote value for a default of the same kind, or nullopt with a reason.
std::optional<std::string> AcceptValue(const json& v, const AnalyticsValue& def, std::string& why) {
  const auto integral = [&](std::int64_t lo, std::int64_t hi) -> std::optional<std::string> {
    if (v.is_number_integer()) {
      // The parser stores non-negative integers as unsigned, so they need a check against the
      // upper bound alone; lo is negative for both callers. With an int32 default, 3000000000 is
      // refused here, while with an int64 default it passes.
      if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) {
          why = "out of range";
          return std::nullopt;
        }
        return fmt::format("{}", u);
      }
      const auto i = v.get<std::int64_t>();
      if (i < lo || i > hi) {
        why = "out of range";
        return std::nullopt;
      }
      return fmt::format("{}", i);
    }
    // A whole number written with a fraction still counts: for an int32 default 5.0 is kept as
    // "5", while 5.5 is refused.
    if (v.is_number_float()) {
      const double d = v.get<double>();
      if (!std::isfinite(d)) {
        why = "not a finite number";
        return std::nullopt;
      }
      if (std::floor(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
        why = "not a whole number in range";
        return std::nullopt;
      }
      return fmt::format("{}", static_cast<std::int64_t>(d));
    }
    why = "not a number";
    return std::nullopt;
  };
  if (std::holds_alternative<std::int32_t>(def)) {
    return integral(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  }
  if (std::holds_alternative<std::int64_t>(def)) {
    return integral(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
  }
  if (std::holds_alternative<float>(def)) {
    if (!v.is_number()) {
      why = "not a number";
      return std::nullopt;
    }
    const double d = v.get<double>();
    // The comparison is made in double, so 1e39 is seen as too large for a float before anything
    // is narrowed. The text is then written from the double.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
      why = "not a finite number";
      return std::nullopt;
    }
    return NumberText(d);
  }
  // A default that is none of the three number types takes a JSON string and nothing else; a
  // number is not converted to text.
  if (!v.is_string()) {
    why = "not a text";
    return std::nullopt;
  }
  return v.get<std::string>();
}

// A value that passed its type is still refused outside the key's range.
bool InRange(const std::string& text, const RemoteConfig::Range& range, std::string& why) {
  // Checks the text that lookups will return, not the JSON value. Parsing must consume the whole
  // text, and both ends belong to the range: for 1 to 10, "10" passes and "10.5" does not.
  double d = 0.0;
  const auto [p, ec] = FromChars(text.data(), text.data() + text.size(), d);
  if (ec != std::errc() || p != text.data() + text.size() || d < range.min || d > range.max) {
    why = fmt::format("outside its range ({} to {})", NumberText(range.min), NumberText(range.max));
    return false;
  }
  return true;
}

// Writes beside the target and then renames over it, so a reader of the path finds the old text or
// the new one, not a half-written mix. The inner block closes the stream before the rename.
bool WriteWhole(const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes the buffered bytes out now, so that a write error such as a full disk shows in the
    // stream state. Left to the destructor, it would go unnoticed.
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

// The cache is loaded last because it needs the stored folder. No lock is taken: no other thread
// can know the object yet. active_ stays empty until SetDefaults runs.
RemoteConfig::RemoteConfig(Options options) : options_(std::move(options)) {
  if (options_.maxBodyBytes == 0) options_.maxBodyBytes = DefaultMaxBodyBytes;
  if (!options_.send) options_.send = &BackendSend;
  LoadCache();
}

std::int64_t RemoteConfig::SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t RemoteConfig::Now() const { return options_.clock ? options_.clock() : SystemNowMs(); }

// Replaces the defaults and filters the cached body again, which swaps active_ as a whole. Entries
// dropped when the body was fetched are no longer in it, so a default added later for such a key
// sees a remote value only after another fetch.
void RemoteConfig::SetDefaults(Defaults defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
  if (!cachedBody_.empty()) {
    std::string error;
    if (auto values = ParseValues(cachedBody_, defaults_, error, nullptr, false, &ranges_))
      active_ = std::move(*values);
  }
}

// Just stores the ranges. Values already in use are not checked again here; that happens in the
// next SetDefaults, which is why the ranges go first.
void RemoteConfig::SetRanges(Ranges ranges) {
  std::lock_guard lock(mutex_);
  ranges_ = std::move(ranges);
}

std::optional<RemoteConfig::Values> RemoteConfig::ParseValues(std::string_view body, const Defaults& defaults,
                                                              std::string& error, std::string* filtered,
                                                              bool warn, const Ranges* ranges) {
  // This cap is fixed: a larger options_.maxBodyBytes lets a bigger answer arrive, but it is still
  // refused here. 65536 bytes pass, 65537 do not.
  if (body.size() > DefaultMaxBodyBytes) {
    error = fmt::format("the body is over {} bytes", DefaultMaxBodyBytes);
    return std::nullopt;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value, tested next, instead
  // of a throw.
  const json j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "the body is not a JSON object";
    return std::nullopt;
  }
  Values values;
  json accepted = json::object();
  for (const auto& [key, value] : j.items()) {
    const auto def = defaults.find(key);
    if (def == defaults.end()) {
      if (warn) Log::Warningf("[Backend] remote setting {} is unknown; dropped", LogKey(key));
      continue;
    }
    std::string why;
    auto text = AcceptValue(value, def->second, why);
    // Ranges apply to numbers only; a range given for a key with a text default is ignored. When
    // the check fails, it has filled `why` and the entry is dropped below.
    if (text && ranges != nullptr && !std::holds_alternative<std::string>(def->second)) {
      if (const auto range = ranges->find(key); range != ranges->end() && !InRange(*text, range->second, why))
        text.reset();
    }
    if (!text) {
      if (warn) Log::Warningf("[Backend] remote setting {} is {}; dropped", LogKey(key), why);
      continue;
    }
    values[key] = *text;
    // Keeps the original JSON value rather than its text. A number must stay a number in the
    // cache, or AcceptValue would refuse it as a string when the cached body is filtered again.
    accepted[key] = value;
  }
  if (filtered != nullptr) *filtered = accepted.dump(-1, ' ', false, json::error_handler_t::replace);
  return values;
}

// Runs in three stages: checks under the lock, the request without it, and storing the answer
// under it again. Lookups therefore go on while a slow server is being waited for.
RemoteConfigFetchResult RemoteConfig::Fetch(double cacheExpirationHours) {
  RemoteConfigFetchResult result;
  std::unique_lock lock(mutex_);
  const std::int64_t now = Now();
  // Writes info_, so the lock must be held when it is called. The fetch time, the active values
  // and the cache stay as they were after a failure.
  const auto fail = [&](RemoteConfigFetchFailureReason reason, std::string error) {
    info_.lastFetchStatus = RemoteConfigLastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    result.state = BackendTaskState::Completed;
    result.error = std::move(error);
    result.info = info_;
    return result;
  };

  // A cache file counts as having values even before SetDefaults has filtered it. For an expiry of
  // 2 hours the limit is 2 * 3,600,000 = 7,200,000 ms: a fetch 7,199,999 ms old is still fresh,
  // one of 7,200,000 ms is not. An expiry of zero or less skips this shortcut.
  const bool haveValues = hasFetched_ || !active_.empty() || cachedTimeMs_ > 0;
  // A stamp from the future (the clock was set back, or the file was edited) is stale, not fresh forever.
  if (cacheExpirationHours > 0.0 && haveValues && info_.fetchTimeMs > 0 && info_.fetchTimeMs <= now &&
      static_cast<double>(now - info_.fetchTimeMs) < cacheExpirationHours * static_cast<double>(HourMs)) {
    info_.lastFetchStatus = RemoteConfigLastFetchStatus::Success;
    // Invalid also stands for "no failure" and wipes the reason left by an earlier attempt.
    info_.lastFetchFailureReason = RemoteConfigFetchFailureReason::Invalid;
    result.info = info_;
    return result;  // the values in use are fresh enough
  }
  // Comes before the hourly count, so a missing address uses up none of the allowed fetches. The
  // flag lets callers tell this case from a real failure.
  if (options_.url.empty()) {
    RemoteConfigFetchResult none =
        fail(RemoteConfigFetchFailureReason::Error, "no remote settings URL configured");
    none.unconfigured = true;
    return none;
  }
  if (!BackendIsHttpUrl(options_.url))
    return fail(RemoteConfigFetchFailureReason::Error, "bad remote settings URL");

  while (!recentFetchesMs_.empty() && recentFetchesMs_.front() <= now - HourMs) recentFetchesMs_.pop_front();
  // Times are appended in order, so the front is the oldest of the last hour. With a limit of 5
  // and fetches at 10:00, 10:10, 10:20, 10:30 and 10:40, one at 10:50 is refused and the end time
  // reads 11:00. A limit of zero or less means no limit.
  if (options_.maxFetchesPerHour > 0 &&
      static_cast<int>(recentFetchesMs_.size()) >= options_.maxFetchesPerHour) {
    info_.throttledEndTimeMs = recentFetchesMs_.front() + HourMs;
    return fail(RemoteConfigFetchFailureReason::Throttled, "too many fetches in the last hour");
  }
  // Counted before the request goes out, so failed requests use up the limit too, and a second
  // thread sees this one at once.
  recentFetchesMs_.push_back(now);
  info_.lastFetchStatus = RemoteConfigLastFetchStatus::Pending;
  // Copies, because SetDefaults or SetRanges may replace the members while the body is parsed
  // without the lock.
  const Defaults defaults = defaults_;
  const Ranges ranges = ranges_;
  lock.unlock();

  HttpRequest request;
  request.method = HttpMethod::Get;
  request.url = options_.url;
  request.headers = {{"Accept", "application/json"}};
  request.connectTimeoutSeconds = options_.timeoutSeconds;
  request.totalTimeoutSeconds = options_.timeoutSeconds;
  request.stallTimeoutSeconds = options_.timeoutSeconds;
  request.maxBodyBytes = options_.maxBodyBytes;
  request.maxRedirects = 3;
  const HttpResponse response = options_.send(request);

  std::string error;
  std::string filtered;
  std::optional<Values> values;
  // Tested from the outside in: no answer, a bad status, an oversized body, then the contents. A
  // branch that fails sets `error` and leaves `values` empty, which is what the code after the
  // lock checks.
  if (!response.Received()) {
    error = response.error == HttpError::TooLarge
                ? fmt::format("the body is over {} bytes", options_.maxBodyBytes)
            : response.errorText.empty() ? std::string("no answer")
                                         : response.errorText;
  } else if (!response.Ok()) {
    error = fmt::format("HTTP status {}", response.statusCode);
  } else if (response.body.size() > options_.maxBodyBytes) {
    error = fmt::format("the body is over {} bytes", options_.maxBodyBytes);
  } else {
    values = ParseValues(response.body, defaults, error, &filtered, true, &ranges);
  }

  lock.lock();
  if (!values) return fail(RemoteConfigFetchFailureReason::Error, error);
  // Replaces an earlier fetch that was never activated; the two are not merged.
  fetched_ = std::move(*values);
  hasFetched_ = true;
  // `now` was taken before the request, so the age of the values counts from the start of the
  // fetch.
  info_.fetchTimeMs = now;
  info_.lastFetchStatus = RemoteConfigLastFetchStatus::Success;
  info_.lastFetchFailureReason = RemoteConfigFetchFailureReason::Invalid;
  cachedBody_ = filtered;
  cachedTimeMs_ = now;
  // Written while the lock is held, so two fetches cannot write the cache file at the same time.
  SaveCache(filtered, now);
  result.info = info_;
  return result;
}

// The flag, not the contents of fetched_, tells whether there is something new, so a second call
// without a fetch between answers false. A fetched empty object counts as new: it clears active_,
// and lookups fall back to the defaults.
bool RemoteConfig::Activate() {
  std::lock_guard lock(mutex_);
  if (!hasFetched_) return false;
  active_ = fetched_;
  hasFetched_ = false;
  return true;
}

std::optional<std::string> RemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (const auto it = active_.find(key); it != active_.end()) return it->second;
  if (const auto it = defaults_.find(key); it != defaults_.end()) return AnalyticsValueText(it->second);
  return std::nullopt;
}

std::vector<std::string> RemoteConfig::Keys() const {
  std::lock_guard lock(mutex_);
  std::set<std::string, std::less<>> keys;
  for (const auto& [k, v] : defaults_) keys.insert(k);
  for (const auto& [k, v] : active_) keys.insert(k);
  return {keys.begin(), keys.end()};
}

RemoteConfigInfo RemoteConfig::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

void RemoteConfig::LoadCache() {
  if (options_.folder.empty()) return;
  const std::string path = options_.folder + "/" + CacheFileName;
  std::string body;
  // The file wraps the accepted values in an outer object with a time stamp, so it may be larger
  // than a body; it gets twice the cap, 131072 bytes.
  const BoundedReadStatus read = ReadBoundedFile(path, 2 * DefaultMaxBodyBytes, body);
  if (read == BoundedReadStatus::Missing) return;
  if (read != BoundedReadStatus::Ok) {
    Log::Warningf("[Backend] {} {}; the remote settings start from the defaults", CacheFileName,
                  BoundedReadReason(read, 2 * DefaultMaxBodyBytes));
    return;
  }
  const json j = json::parse(body, nullptr, false);
  const auto values = j.is_object() ? j.find("values") : j.end();
  const auto time = j.is_object() ? j.find("fetchTimeMs") : j.end();
  // The object test must stay first: the later tests read through iterators that point at an entry
  // only when both keys were found.
  if (!j.is_object() || values == j.end() || !values->is_object() || time == j.end() ||
      !time->is_number_integer()) {
    Log::Warningf("[Backend] {} is broken; the remote settings start from the defaults", CacheFileName);
    return;
  }
  // Nothing is checked against types or ranges here, as the defaults are not known yet;
  // SetDefaults does that.
  cachedBody_ = values->dump(-1, ' ', false, json::error_handler_t::replace);
  cachedTimeMs_ = time->get<std::int64_t>();
  // Lets Fetch treat a recent file as fresh, so a restart within the expiry needs no request.
  info_.fetchTimeMs = cachedTimeMs_;
}

void RemoteConfig::SaveCache(const std::string& filtered, std::int64_t fetchTimeMs) {
  if (options_.folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(options_.folder, ec);
  // Doubled braces are the format library's way to print one. `filtered` is JSON already and goes
  // in unquoted, giving for example {"fetchTimeMs":5000,"values":{"speed":2}}.
  const std::string text = fmt::format("{{\"fetchTimeMs\":{},\"values\":{}}}", fetchTimeMs, filtered);
  if (!WriteWhole(options_.folder + "/" + CacheFileName, text)) {
    Log::Warningf("[Backend] cannot write {}", CacheFileName);
  }
}

}  // namespace lurk
