// The span each remote setting may take. A fetched value outside it, or one the typed lookup
// cannot read (its "no value" answer, -9999), never replaces the value in use: the key is logged
// once and the current value stays.
//
//   key                       range                    why
//   timePlayToShowAds         10 .. 3600 s             below 10 s ads would follow every stage;
//                                                      above an hour pacing is off in all but name
//   timePlayReduceToShowAds   0 .. 3600 s              extra wait before the first ad
//   suggestUpdateVersion      0 .. 2112312359          build numbers are yyMMddHHmm; the top of
//                                                      the int range would ask every build to update
#pragma once

#include <string_view>

#include "engine/platform/RemoteConfig.h"

namespace lurk {

struct GameConfig;

struct RemoteSettingRange {
  std::string_view key;
  double min;
  double max;
};

inline constexpr RemoteSettingRange kRemoteSettingRanges[] = {
    {"timePlayToShowAds", 10.0, 3600.0},
    {"timePlayReduceToShowAds", 0.0, 3600.0},
    {"suggestUpdateVersion", 0.0, 2112312359.0},
};

RemoteConfig::Ranges RemoteSettingRanges();

// Writes the remote values read with the typed lookups into the configuration, keeping the
// current value (and logging the key) for each one that is missing or out of range.
void ApplyRemoteSettings(GameConfig& config);

}  // namespace lurk
