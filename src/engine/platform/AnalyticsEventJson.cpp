/*
 * Turns an event and the identity it was logged under into compact JSON, for the local file or for
 * a collector batch. Both builders fill a json object and pass it to Dump, whose output holds no
 * raw newline, so one object can stand per line. AnalyticsBatchBody joins finished items as text
 * without parsing them again, and AnalyticsIsBatchItem vets lines before they are used as items.
 */
#include "engine/platform/AnalyticsEventJson.h"

#include <fmt/format.h>

#include <ctime>
#include <nlohmann/json.hpp>

namespace lurk {

namespace {

using json = nlohmann::json;

json ParamsJson(const AnalyticsParams& params) {
  json out = json::object();
  for (const auto& p : params) {
    // A key that occurs twice keeps its last value.
    std::visit([&](const auto& v) { out[p.key] = v; }, p.value);
  }
  return out;
}

json UserJson(const AnalyticsIdentity& who) {
  json out = json::object();
  for (const auto& [k, v] : who.userProperties) out[k] = v;
  return out;
}

// Bytes that are not valid UTF-8 become the replacement character; the default handler would throw
// instead.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

std::string AnalyticsIsoTime(std::int64_t unixMs) {
  std::int64_t seconds = unixMs / 1000;
  int millis = static_cast<int>(unixMs % 1000);
  // Division truncates toward zero, so times before 1970 need a borrow: -1 ms gives 0 s and -1 ms,
  // which becomes -1 s and 999 ms, or 1969-12-31T23:59:59.999Z.
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                     utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

std::string AnalyticsStoreLine(const AnalyticsEventRecord& event, const AnalyticsIdentity& who) {
  json j = json::object();
  j["name"] = event.name;
  j["params"] = ParamsJson(event.params);
  j["time"] = AnalyticsIsoTime(event.timeMs);
  j["install_id"] = who.installId;
  j["session"] = who.sessionId;
  j["user"] = UserJson(who);
  return Dump(j);
}

std::string AnalyticsBatchItem(const AnalyticsEventRecord& event, const AnalyticsIdentity& who) {
  json props = ParamsJson(event.params);
  // Set after the params, so an event parameter with the same key cannot override it.
  props["$session_id"] = who.sessionId;
  props["$lib"] = "lurk";
  if (!who.userProperties.empty()) props["$set"] = UserJson(who);
  json j = json::object();
  j["event"] = event.name;
  j["properties"] = std::move(props);
  j["distinct_id"] = who.installId;
  j["timestamp"] = AnalyticsIsoTime(event.timeMs);
  return Dump(j);
}

std::string AnalyticsBatchBody(std::string_view apiKey, const std::deque<std::string>& items,
                               std::size_t count) {
  std::string body = "{\"api_key\":";
  body += Dump(json(std::string(apiKey)));
  body += ",\"batch\":[";
  for (std::size_t i = 0; i < count && i < items.size(); ++i) {
    if (i > 0) body += ',';
    body += items[i];
  }
  body += "]}";
  return body;
}

bool AnalyticsIsBatchItem(std::string_view line) {
  const json j = json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  const auto event = j.find("event");
  const auto props = j.find("properties");
  // The type test must come before get_ref, which throws when the value is not a string.
  return event != j.end() && event->is_string() && !event->get_ref<const std::string&>().empty() &&
         props != j.end() && props->is_object();
}

}  // namespace lurk
