// Local dates and times: ticks, arithmetic, the general text and the lenient reader.
#include "engine/time/DateTime.h"

#include <gtest/gtest.h>

#include <random>

namespace lurk {
namespace {

// A tick is 100 ns, so a day is 864,000,000,000 ticks. 1970-01-01 lies 719,162 days after
// 0001-01-01, and 719,162 × 864,000,000,000 gives the constant expected below.
TEST(DateTime, TicksCountHundredNanosecondsFromYearOne) {
  EXPECT_EQ(DateTime::Make(1, 1, 1).Ticks(), 0);
  EXPECT_EQ(DateTime::Make(1970, 1, 1).Ticks(), 621'355'968'000'000'000LL);
  EXPECT_EQ(DateTime::Make(1999, 1, 1).Ticks(), 630'507'456'000'000'000LL);
  // Two seconds before midnight on a leap day, so adding two seconds has to carry through minute,
  // hour, day and month at once.
  const DateTime d = DateTime::Make(2024, 2, 29, 23, 59, 58);
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.DayOfWeek(), 4);  // a Thursday
  EXPECT_EQ((d + TimeSpan::FromSeconds(2)).ToString(), "3/1/2024 12:00:00 AM");
  EXPECT_EQ(DateTime::FromTicks(d.Ticks()), d);
  // FromParts refuses impossible dates with an empty result instead of rolling them over: 2023 has
  // no 29 February, and there is no month 13 or year 0.
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2026, 13, 1));
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
}

TEST(DateTime, ArithmeticSaturatesAtTheEndsOfTheCalendar) {
  const DateTime d = DateTime::Make(2026, 12, 23, 8, 33, 2);
  EXPECT_EQ((d.AddDays(40) - d).TotalDays(), 40.0);
  EXPECT_LT(d, d.AddMinutes(1));
  // 1e300 days is far outside what a 64-bit tick count can hold, and C++ leaves converting such a
  // double to an integer undefined. The range has to be settled before the conversion, not after
  // it.
  EXPECT_EQ(d.AddDays(1e300).Ticks(), DateTime::MaxTicks);
  EXPECT_EQ(d.AddDays(-1e300).Ticks(), 0);
  // NaN compares false with everything, so a plain range clamp can miss it. Adding it must leave
  // the moment as it was.
  EXPECT_EQ(d.AddSeconds(std::numeric_limits<double>::quiet_NaN()), d);
  EXPECT_EQ(DateTime::FromTicks(-5).Ticks(), 0);
  const TimeSpan span = TimeSpan::FromParts(1, 2, 3, 4);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
}

TEST(DateTime, GeneralTextAndItsReader) {
  struct Case {
    DateTime when;
    const char* text;
  };
  // The cases sit on the edges of the 12-hour clock: hour 0 prints as 12 AM, hour 12 as 12 PM and
  // hour 23 as 11 PM. Month, day and hour are not padded, while the year is padded to four digits
  // (33 becomes 0033).
  for (const Case& c : {Case{DateTime::Make(2026, 12, 23, 8, 33, 2), "12/23/2026 8:33:02 AM"},
                        Case{DateTime::Make(2026, 1, 5, 0, 0, 0), "1/5/2026 12:00:00 AM"},
                        Case{DateTime::Make(2026, 1, 5, 12, 0, 9), "1/5/2026 12:00:09 PM"},
                        Case{DateTime::Make(1999, 1, 1), "1/1/1999 12:00:00 AM"},
                        Case{DateTime::Make(33, 7, 4, 23, 5, 0), "7/4/0033 11:05:00 PM"}}) {
    EXPECT_EQ(c.when.ToString(), c.text);
    EXPECT_EQ(DateTime::Parse(c.text), c.when) << c.text;
  }
  // Any moment survives its text to the second.
  std::mt19937_64 random(7);
  // The fixed seed makes the same 2000 moments come up in each run, so a failure can be repeated.
  for (int i = 0; i < 2000; ++i) {
    const DateTime t = DateTime::FromTicks(static_cast<std::int64_t>(random() % DateTime::MaxTicks));
    // The text carries whole seconds only, so the expected value drops the ticks below one second.
    const DateTime seconds = DateTime::FromTicks(t.Ticks() - t.Ticks() % TimeSpan::TicksPerSecond);
    ASSERT_EQ(DateTime::Parse(t.ToString()), seconds) << t.ToString();
  }
}

TEST(DateTime, LenientReaderAcceptsTheCommonForms) {
  const DateTime at = DateTime::Make(2026, 12, 23, 8, 33, 2);
  const DateTime day = DateTime::Make(2026, 12, 23);
  struct Case {
    const char* text;
    DateTime expected;
  };
  // A trailing Z or +01:00 is accepted but shifts nothing: the clock reading stays 8:33:02.
  // Slashes put the month first unless the year leads, dots put the day first, and a date alone
  // means midnight.
  for (const Case& c :
       {Case{"2026-12-23T08:33:02", at}, Case{"2026-12-23T08:33:02Z", at},
        Case{"2026-12-23T08:33:02+01:00", at}, Case{"2026-12-23 08:33:02", at},
        Case{"  12/23/2026 8:33:02 am ", at}, Case{"12/23/2026 08:33:02", at},
        Case{"23.12.2026 08:33:02", at}, Case{"2026/12/23 8:33:02", at}, Case{"2026-12-23", day},
        Case{"12/23/2026", day}, Case{"2026-12-23T08:33:02.5", at + TimeSpan::FromSeconds(0.5)}}) {
    EXPECT_EQ(DateTime::Parse(c.text), c.expected) << c.text;
  }
}

TEST(DateTime, GarbageDoesNotParse) {
  // With AM or PM the hour must lie in 1 to 12, so both 13 PM and 0 AM fail. Minutes need two
  // digits, a T needs a time after it, and a decimal point needs digits. The twenty nines overflow
  // 64 bits.
  for (const char* text :
       {"", "   ", "hello", "12/23", "13/23/2026", "2/30/2026 1:00:00 AM", "12/23/2026 13:00:00 PM",
        "12/23/2026 0:00:00 AM", "12/23/2026 8:3:02 AM", "12/23/2026 8:33:02 XM", "99999999999999999999",
        "2026-12-23T", "2026-12-23T25:00:00", "12/23/10000", "12/23/2026 8:33:02 AM trailing", "-1/1/2026",
        "2026-12-23T08:33:02.", "0/0/0"}) {
    EXPECT_FALSE(DateTime::Parse(text).has_value()) << text;
  }
}

TEST(DateTime, TheLocalClockCanBePinned) {
  const DateTime pinned = DateTime::Make(2026, 12, 23, 8, 33, 2);
  {
    // The pin lasts as long as this object, so the inner braces are what give the real clock back
    // before the checks below.
    ScopedLocalClock clock(pinned);
    EXPECT_EQ(DateTime::Now(), pinned);
  }
  EXPECT_NE(DateTime::Now(), pinned);
  EXPECT_GT(DateTime::Now().Year(), 2000);
}

}  // namespace
}  // namespace lurk
