// Source of monotonic wall-clock seconds for a World's realtimeSinceStartup. The app uses the
// steady clock; tests and headless runs inject their own, so that a run with the same seed, clock
// and input gives the same frames. (The local date and time come from LocalClock, DateTime.h.)
#pragma once

#include <chrono>

namespace lurk {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual double Seconds() const = 0;  // monotonic seconds since an arbitrary start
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
