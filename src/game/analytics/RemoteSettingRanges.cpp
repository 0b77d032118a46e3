/*
 * Guards the configuration against unusable remote values. One table, kRemoteSettingRanges, serves
 * twice: RemoteSettingRanges() hands it to BackendHelper for the remote settings, and
 * ApplyRemoteSettings() checks each value against it again through Accept. Start-up sets the
 * ranges before the dependency check and applies the values after a completed fetch.
 */
#include "game/analytics/RemoteSettingRanges.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "game/analytics/BackendHelper.h"
#include "game/data/GameConfig.h"

namespace lurk {

namespace {

constexpr double kNoValue = -9999.0;  // what the typed lookups answer for a missing or unreadable value

const RemoteSettingRange* Find(std::string_view key) {
  for (const RemoteSettingRange& r : kRemoteSettingRanges) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

// True when `value` may replace the current one; otherwise logs why it was kept.
template <typename T>
bool Accept(std::string_view key, double value, T current) {
  const RemoteSettingRange* range = Find(key);
  // Exact comparison works because -9999 converts from int or float to double without rounding.
  const bool missing = value == kNoValue;
  // Both ends are inclusive: for timePlayToShowAds 10 and 3600 pass, 9 and 3601 do not.
  if (!missing && std::isfinite(value) && (range == nullptr || (value >= range->min && value <= range->max)))
    return true;
  if (missing) {
    Log::Warningf("[Backend] remote setting \"{}\" has no usable value; {} kept", key, current);
  } else {
    Log::Warningf("[Backend] remote setting \"{}\" = {} is outside {} to {}; {} kept", key, value, range->min,
                  range->max, current);
  }
  return false;
}

}  // namespace

RemoteConfig::Ranges RemoteSettingRanges() {
  RemoteConfig::Ranges ranges;
  for (const RemoteSettingRange& r : kRemoteSettingRanges) ranges[std::string(r.key)] = {r.min, r.max};
  return ranges;
}

void ApplyRemoteSettings(GameConfig& config) {
  // Read as an int, so the configuration's float receives a whole number. Each key is judged
  // alone, and one refusal does not hold back the others.
  const int toShow = BackendHelper::RemoteGetValueInt("timePlayToShowAds");
  if (Accept("timePlayToShowAds", toShow, config.timePlayToShowAds))
    config.timePlayToShowAds = static_cast<float>(toShow);
  const float reduce = BackendHelper::RemoteGetValueFloat("timePlayReduceToShowAds");
  if (Accept("timePlayReduceToShowAds", reduce, config.timePlayReduceToShowAds))
    config.timePlayReduceToShowAds = reduce;
  const int version = BackendHelper::RemoteGetValueInt("suggestUpdateVersion");
  if (Accept("suggestUpdateVersion", version, config.suggestUpdateVersion))
    config.suggestUpdateVersion = version;
}

}  // namespace lurk
