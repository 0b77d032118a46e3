// Sources of wall-clock time. One class serves both uses, so the name means one thing everywhere:
//  - an instance is a monotonic seconds source for a World's realtimeSinceStartup (the app uses the
//    steady clock; tests and headless runs inject their own, so the same seed, clock and input give
//    the same frames);
//  - the static operations give the current local date (DateTime) for the whole game, and tests and
//    seeded runs can pin it.
#pragma once

#include <chrono>
#include <functional>

namespace lurk {

class DateTime;

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual double Seconds() const = 0;  // monotonic seconds since an arbitrary start

  // The current local date and time; the default source reads the system clock and time zone.
  // Safe to read from any thread.
  using Source = std::function<DateTime()>;
  static DateTime Now();
  static void SetSource(Source source);
  static void SetFixed(DateTime fixed);
  static void Reset();  // back to the system clock
  static DateTime SystemNow();
};

class SteadyWallClock final : public WallClock {
 public:
  SteadyWallClock() : start_(std::chrono::steady_clock::now()) {}
  double Seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// A clock that only moves when told to.
class ManualWallClock final : public WallClock {
 public:
  double Seconds() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0.0;
};

}  // namespace lurk
