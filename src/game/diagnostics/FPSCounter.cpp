/*
 * Turns frame times into the figures that FPSDisplay reads from the public fields. Awake must size
 * the ring before LateUpdate writes to it.
 */
#include "game/diagnostics/FPSCounter.h"

#include "engine/app/World.h"

#include <algorithm>

namespace lurk {

namespace {
constexpr double kMeasureEvery = 0.5;
}

void FPSCounter::Awake() {
  Rebuild();
  nextPoint_ = world().time().realtimeSinceStartup + kMeasureEvery;
}

void FPSCounter::Rebuild() {
  buffer_.assign(static_cast<std::size_t>(std::max(1, frameRange)), 0);
  index_ = 0;
}

void FPSCounter::LateUpdate() {
  // A frameRange changed while running starts an empty ring.
  if (static_cast<int>(buffer_.size()) != std::max(1, frameRange)) Rebuild();
  const Time& t = world().time();
  // A frame of no measurable length has no rate; it is left out rather than divided by.
  if (t.unscaledDeltaTime > 0.0f) {
    // The cap keeps the conversion to int in range for extremely short frames.
    const float rate = std::min(1.0f / t.unscaledDeltaTime, 1.0e6f);
    buffer_[static_cast<std::size_t>(index_)] = static_cast<int>(rate);
    index_ = (index_ + 1) % static_cast<int>(buffer_.size());
  }
  // Entries not yet written count as 0, so the lowest figure stays 0 until the ring has filled
  // once.
  long long sum = 0;
  int highest = buffer_.front(), lowest = buffer_.front();
  for (int v : buffer_) {
    sum += v;
    highest = std::max(highest, v);
    lowest = std::min(lowest, v);
  }
  HighestFPS = highest;
  LowestFPS = lowest;
  AverageFPS = static_cast<int>(sum / static_cast<long long>(buffer_.size()));

  ++frames_;
  if (t.realtimeSinceStartup > nextPoint_) {
    CurentFPS = frames_ * 2;
    frames_ = 0;
    nextPoint_ += kMeasureEvery;
    // After a long stall the mark restarts from now: mark 10.0, time 12.0 gives 12.5, not 10.5.
    if (nextPoint_ < t.realtimeSinceStartup) nextPoint_ = t.realtimeSinceStartup + kMeasureEvery;
  }
}

}  // namespace lurk
