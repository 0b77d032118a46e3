#include "engine/platform/MainThreadDispatcher.h"

#include <exception>

#include "engine/log/Log.h"

namespace lurk {

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (!action) return;
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(action));
}

int MainThreadDispatcher::Drain() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return 0;
    running_.swap(queue_);
  }
  int n = 0;
  for (auto& action : running_) {
    try {
      action();
    } catch (const std::exception& ex) {
      Log::Error(ex.what());
    }
    ++n;
  }
  running_.clear();  // keeps its capacity: draining allocates nothing in steady play
  return n;
}

bool MainThreadDispatcher::Empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.empty();
}

}  // namespace lurk
