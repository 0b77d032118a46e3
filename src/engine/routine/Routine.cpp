/*
 * Runs coroutines one step at a time from a single resume loop. Start puts a coroutine into an
 * entry and runs it to its first wait; the wait functions note in that entry what it waits for,
 * and two per-frame passes resume the entries whose wait is over. An awaited coroutine shares the
 * entry of the one awaiting it, and `current` names which of them to resume. Finished or stopped
 * entries are recycled by Collect, but not while a routine is mid-step.
 */
#include "engine/routine/Routine.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace lurk {

// Reached when a body has ended. An awaited routine points the entry back at the one awaiting it
// and sets handOver, so the loop in Resume continues there; a root routine marks the entry done.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  RoutineEntry* e = p.entry;
  if (e == nullptr) return;
  if (p.continuation && !e->stopRequested) {
    e->current = p.continuation;
    e->handOver = true;
    return;
  }
  if (!p.continuation) e->done = true;
}

void Routine::promise_type::unhandled_exception() {
  // Like an engine coroutine: the error is logged and the routine (with its callers) ends.
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error(ex.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
  // final_suspend still runs after this, and stopRequested keeps it from handing over to the
  // awaiting routine.
  if (entry != nullptr) {
    entry->stopRequested = true;
    entry->done = true;
  }
}

// The child was created suspended. It joins the parent's entry and becomes `current`, and the loop
// in Resume then starts it.
void Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.entry = parent.promise().entry;
  child.continuation = parent;
  if (child.entry == nullptr) {
    handle_.resume();  // not run by a scheduler: nothing else would start the child
    return;
  }
  child.entry->current = handle_;
  child.entry->handOver = true;
}

namespace routine_detail {

// Begun inside frame 10 this stores 11; begun between frames with the count at 10 it stores 10.
void WaitNextFrame(RoutineEntry* e) {
  if (e == nullptr) return;
  e->wait = RoutineWait::NextFrame;
  e->frame = e->scheduler->NextFrameIndex();
}

void WaitSeconds(RoutineEntry* e, float seconds, bool real) {
  if (e == nullptr) return;
  const Time& t = e->scheduler->time();
  e->wait = real ? RoutineWait::RealSeconds : RoutineWait::Seconds;
  e->until = real ? t.realtimeSinceStartup + seconds : static_cast<double>(t.time) + seconds;
  // Makes even a wait of zero seconds last until the next frame.
  e->frame = e->scheduler->NextFrameIndex();
}

void WaitEndOfFrame(RoutineEntry* e) {
  if (e == nullptr) return;
  e->wait = RoutineWait::EndOfFrame;
}

}  // namespace routine_detail

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
  if (!routine.valid()) return {};
  std::unique_ptr<RoutineEntry> entry;
  if (!spare_.empty()) {
    entry = std::move(spare_.back());
    spare_.pop_back();
    *entry = RoutineEntry{};
  } else {
    entry = std::make_unique<RoutineEntry>();
  }
  RoutineEntry& e = *entry;
  e.id = nextId_++;
  e.owner = owner;
  e.scheduler = this;
  e.root = routine.release();
  e.root.promise().entry = &e;
  e.current = e.root;
  entries_.push_back(std::move(entry));
  RoutineHandle handle{e.id};
  // This step may start other routines and grow entries_; e stays valid because it refers to the
  // heap object, not the vector slot.
  Resume(e);
  if (e.done) Collect();
  return handle;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
  if (e.done || e.running) return;
  e.wait = RoutineWait::None;
  e.running = true;
  ++depth_;
  // A routine that starts or finishes an awaited routine hands over within the same step.
  do {
    e.handOver = false;
    e.current.resume();
  } while (e.handOver && !e.done && !e.stopRequested);
  --depth_;
  e.running = false;
  if (e.stopRequested) e.done = true;
  if (e.done) {
    if (e.root) e.root.destroy();
    e.root = {};
    dirty_ = true;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : entries_) {
    if (e->id != handle.id || e->done) continue;
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // only flagged.
    if (e->running) {
      e->stopRequested = true;  // destroyed when its current step returns
    } else {
      e->done = true;
      if (e->root) e->root.destroy();
      e->root = {};
      dirty_ = true;
    }
    break;
  }
  Collect();
}

void RoutineScheduler::StopAllFor(const void* owner) {
  // World-owned routines have a null owner, so a null argument stops nothing.
  if (owner == nullptr) return;
  for (auto& e : entries_) {
    if (e->owner != owner || e->done) continue;
    if (e->running) {
      e->stopRequested = true;
    } else {
      e->done = true;
      if (e->root) e->root.destroy();
      e->root = {};
      dirty_ = true;
    }
  }
  Collect();
}

void RoutineScheduler::StopAll() {
  for (auto& e : entries_) {
    if (e->done) continue;
    if (e->running) {
      e->stopRequested = true;
    } else {
      e->done = true;
      if (e->root) e->root.destroy();
      e->root = {};
    }
  }
  dirty_ = true;
  Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& e : entries_) {
    if (e->id == handle.id) return !e->done;
  }
  return false;
}

std::size_t RoutineScheduler::RunningCount() const {
  std::size_t n = 0;
  for (const auto& e : entries_) n += e->done ? 0 : 1;
  return n;
}

void RoutineScheduler::ResumeAfterUpdate() {
  // Routines started during this pass lie beyond count; they have run their first step in Start
  // and wait for a later pass.
  const std::size_t count = entries_.size();
  const Time& t = *time_;
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.done || e.running) continue;
    bool ready = false;
    switch (e.wait) {
      case RoutineWait::NextFrame: ready = t.frameCount >= e.frame; break;
      case RoutineWait::Seconds:
        ready = t.frameCount >= e.frame && static_cast<double>(t.time) >= e.until;
        break;
      case RoutineWait::RealSeconds:
        ready = t.frameCount >= e.frame && t.realtimeSinceStartup >= e.until;
        break;
      case RoutineWait::Until: ready = e.predicate != nullptr && e.predicate(e.predicateState); break;
      case RoutineWait::EndOfFrame:
      case RoutineWait::None: break;
    }
    if (ready) Resume(e);
  }
  Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *entries_[i];
    if (!e.done && !e.running && e.wait == RoutineWait::EndOfFrame) Resume(e);
  }
  Collect();
}

void RoutineScheduler::Collect() {
  // While a step is on the stack, its callers still use entries_, so dirty_ stays set for a later
  // call.
  if (!dirty_ || depth_ > 0) return;
  dirty_ = false;
  // Stable: routines keep resuming in the order they were started.
  std::size_t write = 0;
  // With A, B and C where only B is done, B goes to spare_, C moves to slot 1 and write ends at 2.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->done && !entries_[i]->running) {
      spare_.push_back(std::move(entries_[i]));
    } else {
      if (write != i) entries_[write] = std::move(entries_[i]);
      ++write;
    }
  }
  entries_.resize(write);
}

}  // namespace lurk
