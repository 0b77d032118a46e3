// Dates as the profile keeps them: ticks since 1 January of year 1, the calendar rules, the
// general text form and the injectable "now".
#include <gtest/gtest.h>

#include "engine/time/DateTime.h"

namespace lurk {
namespace {

TEST(DateTimeTest, TicksAndCalendarParts) {
  // 719162 days from 1 January 1 to 1 January 1970.
  EXPECT_EQ(DateTime::Make(1970, 1, 1).Ticks(), 719162LL * TimeSpan::TicksPerDay);
  EXPECT_EQ(DateTime::Make(1, 1, 1).Ticks(), 0);
  const auto d = DateTime::FromParts(2024, 2, 29, 13, 5, 9, 250);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Year(), 2024);
  EXPECT_EQ(d->Month(), 2);
  EXPECT_EQ(d->Day(), 29);
  EXPECT_EQ(d->Hour(), 13);
  EXPECT_EQ(d->Minute(), 5);
  EXPECT_EQ(d->Second(), 9);
  EXPECT_EQ(d->Millisecond(), 250);
  EXPECT_EQ(d->DayOfYear(), 60);
  EXPECT_EQ(d->DayOfWeek(), 4) << "29 February 2024 was a Thursday";
  EXPECT_EQ(DateTime::Make(1, 1, 1).DayOfWeek(), 1) << "a Monday";

  struct Bad {
    int y, m, d, h, min, s;
  };
  for (const Bad b : {Bad{2023, 2, 29, 0, 0, 0}, Bad{2100, 2, 29, 0, 0, 0}, Bad{2024, 13, 1, 0, 0, 0},
                      Bad{2024, 4, 31, 0, 0, 0}, Bad{0, 1, 1, 0, 0, 0}, Bad{10000, 1, 1, 0, 0, 0},
                      Bad{2024, 1, 1, 24, 0, 0}, Bad{2024, 1, 1, 0, 60, 0}, Bad{2024, 1, 0, 0, 0, 0}}) {
    EXPECT_FALSE(DateTime::FromParts(b.y, b.m, b.d, b.h, b.min, b.s)) << b.y << "-" << b.m << "-" << b.d;
  }
  EXPECT_TRUE(DateTime::FromParts(2000, 2, 29)) << "2000 is a leap year";
}

TEST(DateTimeTest, ArithmeticAcrossMonthsAndAtTheEnds) {
  const DateTime d = DateTime::Make(2026, 12, 31, 23, 0, 0);
  const DateTime next = d.AddMinutes(90);
  EXPECT_EQ(next.Year(), 2027);
  EXPECT_EQ(next.Month(), 1);
  EXPECT_EQ(next.Day(), 1);
  EXPECT_EQ(next.Hour(), 0);
  EXPECT_EQ(next.Minute(), 30);
  EXPECT_DOUBLE_EQ((next - d).TotalMinutes(), 90.0);
  EXPECT_EQ(DateTime::Make(1, 1, 1).AddDays(-1).Ticks(), 0) << "saturates at the start";
  EXPECT_EQ(DateTime::Make(9999, 12, 31).AddDays(2).Ticks(), DateTime::MaxTicks) << "and at the end";
  EXPECT_LT(d, next);
}

TEST(DateTimeTest, GeneralTextAndParsing) {
  struct Case {
    DateTime date;
    const char* text;
  };
  const Case cases[] = {
      {DateTime::Make(2026, 12, 23, 8, 33, 2), "12/23/2026 8:33:02 AM"},
      {DateTime::Make(2026, 1, 5, 0, 0, 0), "1/5/2026 12:00:00 AM"},
      {DateTime::Make(2026, 7, 4, 12, 7, 59), "7/4/2026 12:07:59 PM"},
      {DateTime::Make(2026, 7, 4, 23, 59, 59), "7/4/2026 11:59:59 PM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.date.ToString(), c.text);
    const auto back = DateTime::Parse(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, c.date) << c.text;
  }
  const auto iso = DateTime::Parse(" 2026-12-23T08:33:02Z ");
  ASSERT_TRUE(iso);
  EXPECT_EQ(*iso, DateTime::Make(2026, 12, 23, 8, 33, 2));
  for (const char* bad : {"", "yesterday", "13/40/2026 1:00:00 AM", "12/23/2026 8:33:02 XM", "2026-02-30",
                          "12/23/2026 8:33:02 AM trailing"}) {
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
  }
}

TEST(DateTimeTest, NowComesFromTheInjectableClock) {
  const DateTime fixed = DateTime::Make(2030, 6, 1, 9, 0, 0);
  {
    ScopedWallClock pin(fixed);
    EXPECT_EQ(DateTime::Now(), fixed);
    EXPECT_EQ(WallClock::Now(), fixed);
  }
  EXPECT_NE(DateTime::Now(), fixed);
  EXPECT_GE(DateTime::Now().Year(), 2024);
}

}  // namespace
}  // namespace lurk
