// A debugging aid for the benchmarks: while armed, every heap allocation records the call stack
// that made it, so a frame that should allocate nothing can say who did. Stacks are kept in a
// fixed table (the recorder itself never allocates) and printed, most frequent first, on Report.
#pragma once

#include <cstdio>

namespace lurk::bench {

class AllocationTrace {
 public:
  // Starts recording (clears what an earlier run recorded).
  static void Arm();
  static void Disarm();
  // Records again, keeping what was recorded so far.
  static void Resume();
  // Writes each distinct stack with its count to `out`, symbolised.
  static void Report(std::FILE* out);
};

}  // namespace lurk::bench
