/*
 * Turns an event value into plain text through a visitor with one overload per type; a string
 * comes back unchanged, without quotes or escaping.
 */
#include "engine/platform/AnalyticsValue.h"

#include <fmt/format.h>

namespace lurk {

std::string AnalyticsValueText(const AnalyticsValue& value) {
  struct Visitor {
    std::string operator()(std::int32_t v) const { return fmt::format("{}", v); }
    std::string operator()(std::int64_t v) const { return fmt::format("{}", v); }
    std::string operator()(float v) const { return fmt::format("{}", v); }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace lurk
