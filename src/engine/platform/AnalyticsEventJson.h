// The two written forms of an analytics event: the line kept in the local event file, and the
// item of a collector batch (the product-analytics "/batch" body: api_key plus a list of
// event, properties, distinct_id, timestamp). Built on the analytics worker thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/AnalyticsValue.h"

namespace lurk {

struct AnalyticsEventRecord {
  std::string name;
  AnalyticsParams params;
  std::int64_t timeMs = 0;  // Unix time in milliseconds (UTC)
};

struct AnalyticsIdentity {
  std::string installId;
  std::string sessionId;
  std::map<std::string, std::string> userProperties;
};

// {"name","params","time","install_id","session","user"}
std::string AnalyticsStoreLine(const AnalyticsEventRecord& event, const AnalyticsIdentity& who);
// {"event","properties","distinct_id","timestamp"}; the user properties travel as "$set".
std::string AnalyticsBatchItem(const AnalyticsEventRecord& event, const AnalyticsIdentity& who);
// {"api_key": key, "batch": [the first `count` items]}; items are already JSON objects.
std::string AnalyticsBatchBody(std::string_view apiKey, const std::deque<std::string>& items,
                               std::size_t count);
// True when `line` is a batch item this build wrote (a JSON object with an event name and properties).
bool AnalyticsIsBatchItem(std::string_view line);
// "2026-05-01T12:00:00.123Z"
std::string AnalyticsIsoTime(std::int64_t unixMs);

}  // namespace lurk
