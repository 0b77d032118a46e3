// Values that travel with analytics events, user properties and remote-configuration defaults:
// a 32-bit or 64-bit integer, a float or a text. Parameters keep the order they were added in.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lurk {

using AnalyticsValue = std::variant<std::int32_t, std::int64_t, float, std::string>;

struct AnalyticsParam {
  std::string key;
  AnalyticsValue value;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

// The value as plain text: integers in decimal, floats in their shortest round-trip form.
std::string AnalyticsValueText(const AnalyticsValue& value);

}  // namespace lurk
