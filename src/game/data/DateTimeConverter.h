// Date-time texts of the player profile: written in the game's general format
// ("12/23/2026 8:33:02 AM"), read back leniently; text that is no date reads as
// 1 January 1999, 00:00:00. Also the count-down text shown for timed offers.
#pragma once

#include <string>
#include <string_view>

#include "engine/time/DateTime.h"

namespace lurk {

class DateTimeConverter {
 public:
  // 1 January 1999, 00:00:00: what unreadable text reads as.
  static DateTime DefaultDateTime();
  static DateTime ToDateTime(std::string_view time);
  // The text a date-time is stored as.
  static std::string ToText(DateTime time);
  // Time left until `pointTime`: "mm:ss" below an hour, "hh:mm:ss" otherwise (whole days are
  // dropped); "" when nothing is left.
  static std::string ToCountDown(DateTime pointTime);
};

}  // namespace lurk
