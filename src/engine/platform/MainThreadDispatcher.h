// A thread-safe queue of actions that the main thread drains at the start of each frame. Worker
// threads (HTTP, analytics, ad callbacks) hand their results to the game through it.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace lurk {

class MainThreadDispatcher {
 public:
  void Enqueue(std::function<void()> action);
  // Runs everything queued so far; actions queued while draining run on the next drain.
  int Drain();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

}  // namespace lurk
