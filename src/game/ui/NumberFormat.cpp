/*
 * Turns numbers into text by a small set of patterns. FormatComposite copies a template and hands
 * what follows the colon in "{0:...}" to FormatNumber, which rounds to fixed decimals and has
 * Group add the commas.
 */
#include "game/ui/NumberFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lurk {

namespace {
std::string Group(std::string digits) {
  // digits: optional '-', integer part, optional fraction
  std::size_t start = digits[0] == '-' ? 1 : 0;
  std::size_t point = digits.find('.');
  if (point == std::string::npos) point = digits.size();
  // Works leftwards from the point so earlier inserts shift nothing still to come: 1234567 becomes
  // 1234,567, then 1,234,567. Counting from start keeps -123 from becoming -,123.
  for (std::size_t i = point; i > start + 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}
}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
  int decimals = 0;
  const std::size_t point = pattern.find('.');
  if (point != std::string_view::npos) {
    for (std::size_t i = point + 1; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i)
      ++decimals;
  }
  const bool grouped = pattern.find(',') != std::string_view::npos;
  if (!pattern.empty() && (pattern[0] == 'N' || pattern[0] == 'n')) {
    // "N" alone means two decimals, "N0" none.
    decimals = pattern.size() > 1 ? std::max(0, std::atoi(std::string(pattern.substr(1)).c_str())) : 2;
    return Group(fmt::format("{:.{}f}", value, decimals));
  }
  std::string s = fmt::format("{:.{}f}", value, decimals);
  // Rounding can leave a bare minus: -0.004 at two decimals gives "-0.00", shown as "0.00".
  if (s == "-0" || (s.starts_with("-0.") && std::stod(s) == 0.0)) s.erase(0, 1);
  return grouped ? Group(s) : s;
}

std::string FormatComposite(std::string_view format, double value) {
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] == '{' && format.substr(i).starts_with("{0")) {
      const std::size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        const std::string_view inner = format.substr(i + 2, close - i - 2);
        if (inner.empty()) {
          // Whole values print as integers; the bound keeps the cast within long long.
          out += value == std::floor(value) && std::fabs(value) < 1e15
                     ? fmt::format("{}", static_cast<long long>(value))
                     : fmt::format("{}", value);
        } else if (inner[0] == ':') {
          out += FormatNumber(value, inner.substr(1));
        } else {
          // Other forms, such as "{0,8}", are copied unchanged.
          out += format.substr(i, close - i + 1);
        }
        i = close + 1;
        continue;
      }
    }
    out += format[i++];
  }
  return out;
}

}  // namespace lurk
