/*
 * Carries callbacks from any thread to the one that calls Drain, through a vector guarded by a
 * mutex. Drain swaps the batch out under the lock and runs it unlocked, so an action can queue
 * another without deadlock. Posters hold only a weak reference to the queue, so posting fails once
 * the dispatcher has released it.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <exception>

#include "engine/log/Log.h"

namespace lurk {

MainThreadDispatcher::MainThreadDispatcher() : queue_(std::make_shared<Queue>()) {}

MainThreadDispatcher::~MainThreadDispatcher() {
  // Posters lock the queue while pushing; clearing under the lock drops what arrived too late.
  std::lock_guard<std::mutex> lock(queue_->mutex);
  queue_->actions.clear();
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (!action) return;
  std::lock_guard<std::mutex> lock(queue_->mutex);
  queue_->actions.push_back(std::move(action));
}

int MainThreadDispatcher::Drain() {
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    if (queue_->actions.empty()) return 0;
    running_.swap(queue_->actions);
  }
  int n = 0;
  for (auto& action : running_) {
    try {
      action();
    } catch (const std::exception& ex) {
      // A standard exception from one action is logged and the rest still run; the failed one is
      // counted too.
      Log::Error(ex.what());
    }
    ++n;
  }
  running_.clear();  // keeps its capacity: draining allocates nothing in steady play
  return n;
}

bool MainThreadDispatcher::Empty() const {
  std::lock_guard<std::mutex> lock(queue_->mutex);
  return queue_->actions.empty();
}

MainThreadPoster MainThreadDispatcher::Poster() const { return MainThreadPoster(queue_); }

bool MainThreadPoster::Post(std::function<void()> action) const {
  if (!action) return false;
  auto queue = queue_.lock();
  if (!queue) return false;
  std::lock_guard<std::mutex> lock(queue->mutex);
  queue->actions.push_back(std::move(action));
  return true;
}

}  // namespace lurk
