// Routines across frames, as C++20 coroutines owned by a component (or by the world itself):
//
//   Routine DoBlink() {
//     co_await Seconds{0.5f};      // scaled time: frozen while the time scale is 0
//     co_await RealSeconds{1.0f};  // wall time
//     co_await NextFrame{};
//     co_await Until{[&] { return ready; }};
//     co_await DoOtherStep();      // runs another routine to its end
//     co_await EndOfFrame{};
//   }
//
// Starting runs the body up to its first wait at once. A RoutineHandle stops it; stopping destroys
// the coroutine frame (and every routine it is awaiting).
#pragma once

#include <cstdint>
#include <utility>

#include "engine/routine/Coroutine.h"

namespace lurk {

class RoutineScheduler;
struct RoutineEntry;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Hand-over between a routine and the one it awaits goes through the scheduler's resume loop
  // (RoutineEntry::handOver) rather than a direct transfer, so no step ever needs a tail call.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine from another routine runs it to its end first.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// A stoppable reference to a started routine; stale handles are harmless.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWait : std::uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

// Wait bookkeeping is written into the running routine's entry by the awaitables below.
struct RoutineEntry {
  std::uint64_t id = 0;
  const void* owner = nullptr;  // the component (or nullptr for world-owned routines)
  Routine::Handle root;
  std::coroutine_handle<> current;  // innermost routine to resume
  RoutineWait wait = RoutineWait::None;
  double until = 0.0;
  std::int64_t frame = 0;  // earliest frame for NextFrame
  bool (*predicate)(void*) = nullptr;
  void* predicateState = nullptr;
  bool done = false;
  bool handOver = false;  // `current` changed within this step: resume it before returning
  bool stopRequested = false;
  bool running = false;
  RoutineScheduler* scheduler = nullptr;
};

namespace routine_detail {
void WaitNextFrame(RoutineEntry* e);
void WaitSeconds(RoutineEntry* e, float seconds, bool real);
void WaitEndOfFrame(RoutineEntry* e);
}  // namespace routine_detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { routine_detail::WaitNextFrame(h.promise().entry); }
  void await_resume() const noexcept {}
};

struct Seconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    routine_detail::WaitSeconds(h.promise().entry, seconds, false);
  }
  void await_resume() const noexcept {}
};

struct RealSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    routine_detail::WaitSeconds(h.promise().entry, seconds, true);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { routine_detail::WaitEndOfFrame(h.promise().entry); }
  void await_resume() const noexcept {}
};

// Waits until the predicate is true, checked once a frame after Update (true at once: no wait).
template <typename Pred>
struct Until {
  Pred pred;
  explicit Until(Pred p) : pred(std::move(p)) {}
  bool await_ready() { return pred(); }
  void await_suspend(Routine::Handle h) {
    RoutineEntry* e = h.promise().entry;
    e->wait = RoutineWait::Until;
    e->predicate = [](void* self) { return static_cast<Until*>(self)->pred(); };
    e->predicateState = this;
  }
  void await_resume() const noexcept {}
};
template <typename Pred>
Until(Pred) -> Until<Pred>;

}  // namespace lurk
