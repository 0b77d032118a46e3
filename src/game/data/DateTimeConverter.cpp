/*
 * Converts date-times to and from text without reporting failure: unreadable text gives the
 * default date, which a caller cannot tell from a stored 1 January 1999.
 */
#include "game/data/DateTimeConverter.h"

#include <fmt/format.h>

namespace lurk {

DateTime DateTimeConverter::DefaultDateTime() { return DateTime::Make(1999, 1, 1); }

DateTime DateTimeConverter::ToDateTime(std::string_view time) {
  if (time.empty()) return DefaultDateTime();
  const auto parsed = DateTime::Parse(time);
  return parsed ? *parsed : DefaultDateTime();
}

std::string DateTimeConverter::ToText(DateTime time) { return time.ToString(); }

std::string DateTimeConverter::ToCountDown(DateTime pointTime) {
  const TimeSpan remaining = pointTime - DateTime::Now();
  if (!(remaining.TotalSeconds() > 0)) return {};
  // With 754 seconds left the text is "12:34"; with 3,754 it is "01:02:34".
  if (remaining.Hours() == 0) return fmt::format("{:02}:{:02}", remaining.Minutes(), remaining.Seconds());
  return fmt::format("{:02}:{:02}:{:02}", remaining.Hours(), remaining.Minutes(), remaining.Seconds());
}

}  // namespace lurk
