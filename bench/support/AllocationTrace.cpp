/*
 * Groups heap allocations by call stack in a fixed static table. The recorder returns at once
 * unless armed; otherwise it takes a backtrace and either raises the count of an equal stack or
 * fills the next slot. Arm empties the table, Disarm and Resume only switch recording, and Report
 * sorts the table in place before printing it.
 */
#include "support/AllocationTrace.h"

#include <execinfo.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace lurk::bench {
namespace {

constexpr int kDepth = 24;
constexpr int kSlots = 256;

struct Stack {
  void* frames[kDepth];
  int depth = 0;
  unsigned count = 0;
};

Stack gStacks[kSlots];
int gUsed = 0;
unsigned gDropped = 0;
std::atomic<bool> gArmed{false};
thread_local bool gInside = false;

}  // namespace

// Called by the counting allocator on every allocation.
void RecordAllocationStack() {
  if (!gArmed.load(std::memory_order_relaxed) || gInside) return;
  // Set per thread, so an allocation made by backtrace itself returns early instead of recursing
  // here.
  gInside = true;
  void* frames[kDepth];
  const int depth = backtrace(frames, kDepth);
  bool found = false;
  for (int i = 0; i < gUsed && !found; ++i) {
    Stack& s = gStacks[i];
    if (s.depth == depth &&
        std::memcmp(s.frames, frames, sizeof(void*) * static_cast<unsigned>(depth)) == 0) {
      ++s.count;
      found = true;
    }
  }
  if (!found) {
    if (gUsed < kSlots) {
      Stack& s = gStacks[gUsed++];
      std::memcpy(s.frames, frames, sizeof(void*) * static_cast<unsigned>(depth));
      s.depth = depth;
      s.count = 1;
    } else {
      // With all 256 slots taken a new stack is only counted, while known stacks still add up.
      ++gDropped;
    }
  }
  gInside = false;
}

void AllocationTrace::Arm() {
  void* warm[2];
  backtrace(warm, 2);  // the first call loads the unwinder, which allocates
  gUsed = 0;
  gDropped = 0;
  gArmed.store(true);
}

void AllocationTrace::Resume() { gArmed.store(true); }

void AllocationTrace::Disarm() { gArmed.store(false); }

void AllocationTrace::Report(std::FILE* out) {
  std::sort(gStacks, gStacks + gUsed, [](const Stack& a, const Stack& b) { return a.count > b.count; });
  for (int i = 0; i < gUsed; ++i) {
    std::fprintf(out, "--- %u allocation(s) from:\n", gStacks[i].count);
    // The symbols are written straight to the descriptor, past stdio's buffer, so the heading must
    // be flushed first to stay above its stack.
    std::fflush(out);
    backtrace_symbols_fd(gStacks[i].frames + 2, gStacks[i].depth - 2, fileno(out));
  }
  if (gDropped > 0) std::fprintf(out, "--- %u allocation(s) from stacks past the table\n", gDropped);
}

}  // namespace lurk::bench
