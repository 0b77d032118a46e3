// Work the frame loop runs once between frames, on the main thread. A build without threads
// (the browser) hands it what a worker thread's loop does elsewhere; threaded builds add none.
#pragma once

#include <cstdint>
#include <functional>

namespace lurk {

class BetweenFrames {
 public:
  using Id = std::uint64_t;
  static Id Add(std::function<void()> work);
  // Safe from inside the work itself; unknown ids are ignored.
  static void Remove(Id id);
  static void RunAll();
};

}  // namespace lurk
