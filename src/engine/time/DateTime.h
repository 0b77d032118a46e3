// Calendar dates and times: a DateTime counts 100-nanosecond ticks since 1 January of year 1,
// 00:00, in local time (the profile stores such tick counts), and a TimeSpan is a signed tick
// difference. LocalClock is the one injectable source of the local date and time for the whole game, so tests
// and seeded runs can pin the date.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lurk {

struct TimeSpan {
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

  std::int64_t ticks = 0;

  static constexpr TimeSpan FromTicks(std::int64_t t) { return TimeSpan{t}; }
  // Saturates at the int64 range (and reads NaN as 0) instead of overflowing.
  static constexpr TimeSpan FromSeconds(double s) {
    const double t = s * TicksPerSecond;
    if (!(t == t)) return TimeSpan{0};
    if (t >= 9.2e18) return TimeSpan{INT64_MAX};
    if (t <= -9.2e18) return TimeSpan{-INT64_MAX};
    return TimeSpan{static_cast<std::int64_t>(t)};
  }
  static constexpr TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
  static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
  static constexpr TimeSpan FromParts(int days, int hours, int minutes, int seconds) {
    return TimeSpan{days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                    seconds * TicksPerSecond};
  }

  // Components of the span, truncated towards zero (negative for a negative span).
  constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  constexpr int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
  constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }

  constexpr TimeSpan operator-() const { return TimeSpan{-ticks}; }
  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan{ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan{ticks - o.ticks}; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 31 Dec 9999 23:59:59.9999999

  constexpr DateTime() = default;
  static constexpr DateTime FromTicks(std::int64_t t) {
    return DateTime(t < 0 ? 0 : (t > MaxTicks ? MaxTicks : t));
  }
  // Out-of-range parts give nullopt (month 13, 30 February, hour 24, year 0 or 10000, ...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0);
  // Unchecked convenience for constants known to be valid; invalid parts give DateTime{}.
  static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // The current local time from the injectable wall clock.
  static DateTime Now();

  constexpr std::int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfWeek() const;  // 0 = Sunday
  int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay); }

  // Additions saturate at the ends of the calendar instead of wrapping.
  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const { return *this + (-span); }
  constexpr TimeSpan operator-(DateTime other) const { return TimeSpan{ticks_ - other.ticks_}; }
  DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
  DateTime AddMinutes(double m) const { return *this + TimeSpan::FromMinutes(m); }
  DateTime AddDays(double d) const { return *this + TimeSpan::FromDays(d); }
  constexpr auto operator<=>(const DateTime&) const = default;

  // The game's one general date-and-time text: "12/23/2026 8:33:02 AM" (month/day/year,
  // 12-hour clock without a leading zero, two-digit minutes and seconds).
  std::string ToString() const;
  // Reads the general text back, and also ISO 8601 ("2026-12-23T08:33:02", optional fraction,
  // a trailing "Z" or offset is ignored as the text is local time), "2026-12-23 08:33:02",
  // "2026/12/23 8:33", "23.12.2026 08:33:02", a date alone, and 24-hour times in the slash
  // form. Surrounding white space is allowed; anything else gives nullopt.
  static std::optional<DateTime> Parse(std::string_view text);

 private:
  constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
  std::int64_t ticks_ = 0;
};

// The source of "now" (local time). The default reads the system clock and the local time zone;
// tests and seeded runs install a fixed or scripted source. Safe to read from any thread.
class LocalClock {
 public:
  using Source = std::function<DateTime()>;
  static DateTime Now();
  static void SetSource(Source source);
  static void SetFixed(DateTime fixed);
  static void Reset();  // back to the system clock
  static DateTime SystemNow();
};

// Pins the wall clock for the life of a scope (tests).
class ScopedLocalClock {
 public:
  explicit ScopedLocalClock(DateTime fixed) { LocalClock::SetFixed(fixed); }
  explicit ScopedLocalClock(LocalClock::Source source) { LocalClock::SetSource(std::move(source)); }
  ~ScopedLocalClock() { LocalClock::Reset(); }
  ScopedLocalClock(const ScopedLocalClock&) = delete;
  ScopedLocalClock& operator=(const ScopedLocalClock&) = delete;
};

}  // namespace lurk
