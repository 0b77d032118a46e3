/*
 * Turns tick counts into calendar dates and text and back, and supplies the current local time.
 * Dates pass through a day number relative to 1 January 1970, which two conversions map to year,
 * month and day and back. FromParts checks the ranges before it builds a tick count, and both
 * Parse and the system clock go through it. The clock is one process-wide source guarded by a
 * mutex; while none is set, Now reads the system clock.
 */
#include "engine/time/DateTime.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>

namespace lurk {
namespace {

// Days between 1 January of year 1 and 1 January 1970 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysTo1970 = 719162;

// Days since 1 January 1970 of a civil date (valid for every year we accept).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the year's end, and January and February
  // belong to the year before. For 1 January 1970: y 1969, era 4, yoe 369, doy 306, doe 135080,
  // and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The first term is the days before the month, counted from March: 0 for March, 31 for April, 61
  // for May. Adding -3 wraps in unsigned arithmetic and still gives 0 for March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  int month;
  int day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096, it
  // divides 146096 - 100 + 4 - 1 = 145999 and gets 399; without the last term it would get 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // Months 10 and 11 of the March-based year are January and February of the next civil year.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return Civil{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Expects ticks of zero or more, for which the division rounds down to the whole day; tick 0 gives
// 1 January of year 1.
Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970); }

std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}
// Held by shared pointer so reading "now" copies no function object (no allocation per frame).
std::shared_ptr<const LocalClock::Source>& ClockSource() {
  static std::shared_ptr<const LocalClock::Source> source;
  return source;
}

// A small cursor for the lenient reader.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  bool AtEnd() const { return i_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  bool EatSpaces() {
    std::size_t start = i_;
    while (!AtEnd() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    return i_ > start;
  }
  // Reads 1..maxDigits decimal digits; `digits` gets how many were read.
  bool Number(int maxDigits, int& value, int& digits) {
    value = 0;
    digits = 0;
    while (!AtEnd() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
      value = value * 10 + (s_[i_] - '0');
      ++i_;
      ++digits;
    }
    // A longer run of digits than allowed is not one of our forms.
    if (!AtEnd() && std::isdigit(static_cast<unsigned char>(s_[i_]))) return false;
    return digits > 0;
  }
  // Only the text is upper-cased, so word must be given in capitals; on a mismatch the cursor
  // stays where it was.
  bool EatWordCi(std::string_view word) {
    if (s_.size() - i_ < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (std::toupper(static_cast<unsigned char>(s_[i_ + k])) != word[k]) return false;
    }
    i_ += word.size();
    return true;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
  // The month must be checked before the day, because DaysInMonth indexes its table with it.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
  return DateTime(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                  minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                  millisecond * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second) {
  return FromParts(year, month, day, hour, minute, second).value_or(DateTime{});
}

DateTime DateTime::Now() { return LocalClock::Now(); }

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }
// The added 1 makes Sunday come out as 0. 1 January 1970 is day 719162, and 719163 % 7 = 4, a
// Thursday.
int DateTime::DayOfWeek() const {
  // 1 January of year 1 was a Monday.
  return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::operator+(TimeSpan span) const {
  // Compares with the room left before adding, so the sum itself cannot overflow.
  if (span.ticks > 0 && ticks_ > MaxTicks - span.ticks) return DateTime(MaxTicks);
  if (span.ticks < 0 && ticks_ < -span.ticks) return DateTime(0);
  return DateTime(ticks_ + span.ticks);
}

std::string DateTime::ToString() const {
  const Civil c = CivilOf(ticks_);
  const int h = Hour();
  // Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", c.month, c.day, c.year, h12, Minute(), Second(),
                     h < 12 ? "AM" : "PM");
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  Cursor in(text);

  // The date: yyyy-MM-dd, yyyy/MM/dd, yyyy.MM.dd, M/d/yyyy, d.M.yyyy or d-M-yyyy.
  int a = 0, b = 0, c = 0, da = 0, db = 0, dc = 0;
  if (!in.Number(4, a, da)) return std::nullopt;
  const char sep = in.Peek();
  if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
  in.Eat(sep);
  // The same separator must appear twice, so 2026-12/23 is refused.
  if (!in.Number(2, b, db) || !in.Eat(sep) || !in.Number(4, c, dc)) return std::nullopt;
  int year = 0, month = 0, day = 0;
  const bool isoOrder = da == 4;
  if (isoOrder) {
    if (dc > 2) return std::nullopt;
    year = a, month = b, day = c;
  } else {
    if (dc != 4) return std::nullopt;
    // 3/4/2026 is 4 March, while 3.4.2026 and 3-4-2026 are 3 April.
    if (sep == '/') {
      month = a, day = b, year = c;
    } else {
      day = a, month = b, year = c;
    }
  }

  // The time: H:mm, H:mm:ss or H:mm:ss.fffffff, 12-hour with AM/PM or 24-hour.
  int hour = 0, minute = 0, second = 0;
  std::int64_t fractionTicks = 0;
  const bool sawT = isoOrder && (in.Eat('T') || in.Eat('t'));
  const bool sawSpace = !sawT && in.EatSpaces();
  if (sawT || (sawSpace && !in.AtEnd())) {
    int dh = 0, dm = 0, ds = 0;
    if (!in.Number(2, hour, dh) || !in.Eat(':') || !in.Number(2, minute, dm) || dm != 2) return std::nullopt;
    if (in.Eat(':')) {
      if (!in.Number(2, second, ds) || ds != 2) return std::nullopt;
      if (in.Eat('.') || in.Eat(',')) {
        int digits = 0;
        std::int64_t scale = TimeSpan::TicksPerSecond;
        while (!in.AtEnd() && std::isdigit(static_cast<unsigned char>(in.Peek()))) {
          const int d = in.Peek() - '0';
          in.Eat(in.Peek());
          // Digits past the seventh are read but dropped, as one tick is the seventh decimal
          // place. For .25 the scale goes to 1,000,000 and then 100,000, giving 2,000,000 +
          // 500,000 ticks.
          if (++digits <= 7) {
            scale /= 10;
            fractionTicks += d * scale;
          }
        }
        if (digits == 0) return std::nullopt;
      }
    }
    // An offset must follow the time directly, so a space before it makes the text fail.
    const bool spaced = in.EatSpaces();
    bool pm = false;
    const bool marker = in.EatWordCi("AM") || (pm = in.EatWordCi("PM"));
    if (marker) {
      if (hour < 1 || hour > 12) return std::nullopt;
      // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
      hour = hour % 12 + (pm ? 12 : 0);
    } else if (in.Eat('Z') || in.Eat('z')) {
      // A UTC marker: the text is read as the local time it names.
    } else if (!spaced && (in.Peek() == '+' || in.Peek() == '-')) {
      in.Eat(in.Peek());
      int oh = 0, om = 0, doh = 0, dom = 0;
      if (!in.Number(2, oh, doh) || doh != 2) return std::nullopt;
      in.Eat(':');
      if (!in.Number(2, om, dom) || dom != 2) return std::nullopt;
    }
    in.EatSpaces();
  }
  if (!in.AtEnd()) return std::nullopt;
  auto result = FromParts(year, month, day, hour, minute, second);
  if (!result) return std::nullopt;
  return *result + TimeSpan::FromTicks(fractionTicks);
}

DateTime LocalClock::Now() {
  std::shared_ptr<const Source> source;
  {
    // Only the pointer is copied under the lock. The source runs outside it, so it may call
    // SetSource itself, and the copy keeps it alive if another thread replaces it meanwhile.
    std::lock_guard<std::mutex> lock(ClockMutex());
    source = ClockSource();
  }
  return source ? (*source)() : SystemNow();
}

// An empty source is stored as null, which makes Now fall back to SystemNow.
void LocalClock::SetSource(Source source) {
  auto held = source ? std::make_shared<const Source>(std::move(source)) : nullptr;
  std::lock_guard<std::mutex> lock(ClockMutex());
  ClockSource() = std::move(held);
}

void LocalClock::SetFixed(DateTime fixed) {
  SetSource([fixed] { return fixed; });
}

void LocalClock::Reset() { SetSource({}); }

DateTime LocalClock::SystemNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto sub = now - std::chrono::system_clock::from_time_t(secs);
  std::int64_t subTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(sub).count() / 100;
  // to_time_t may round up instead of truncating, which would make the remainder negative; the
  // fraction is then given up.
  if (subTicks < 0 || subTicks >= TimeSpan::TicksPerSecond) subTicks = 0;
  // A leap second (tm_sec 60) folds into the last second of the minute.
  const int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
  // tm_year counts from 1900 and tm_mon from 0.
  auto base = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                  local.tm_min, sec);
  if (!base) return DateTime{};
  return *base + TimeSpan::FromTicks(subTicks);
}

}  // namespace lurk
