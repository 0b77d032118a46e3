// A thread-safe queue of actions that the main thread drains at the start of each frame. Worker
// threads (HTTP, resource loads, analytics, ad callbacks) hand their results to the game through
// it. A worker holds a MainThreadPoster rather than the dispatcher itself: once the dispatcher
// (and its World) is gone, posting quietly drops the action instead of touching freed memory.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace lurk {

class MainThreadPoster;

class MainThreadDispatcher {
 public:
  MainThreadDispatcher();
  ~MainThreadDispatcher();
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  void Enqueue(std::function<void()> action);
  // Runs everything queued so far; actions queued while draining run on the next drain.
  int Drain();
  bool Empty() const;
  // A handle that worker threads may keep and post through, from any thread, for any time.
  MainThreadPoster Poster() const;

 private:
  friend class MainThreadPoster;
  struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
  };
  std::shared_ptr<Queue> queue_;
  std::vector<std::function<void()>> running_;
};

class MainThreadPoster {
 public:
  MainThreadPoster() = default;
  // Queues `action` for the main thread; false (and the action is dropped) when the dispatcher
  // no longer exists or this poster was never connected.
  bool Post(std::function<void()> action) const;
  bool Connected() const { return !queue_.expired(); }

 private:
  friend class MainThreadDispatcher;
  explicit MainThreadPoster(std::weak_ptr<MainThreadDispatcher::Queue> queue) : queue_(std::move(queue)) {}
  std::weak_ptr<MainThreadDispatcher::Queue> queue_;
};

}  // namespace lurk
