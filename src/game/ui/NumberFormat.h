// The number formats the interface shows: a composite format with one placeholder ("{0}",
// "{0:N0}", "x{0}") and a numeric pattern ("#0.0", "0", "#,##0").
#pragma once

#include <string>
#include <string_view>

namespace lurk {

// `pattern`: digits after the point = the 0s or #s after '.', a ',' groups thousands.
std::string FormatNumber(double value, std::string_view pattern);
// Replaces every "{0}" or "{0:PATTERN}" (N0, N1... or a numeric pattern) by the value.
std::string FormatComposite(std::string_view format, double value);

}  // namespace lurk
