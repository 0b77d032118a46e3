// Counts every heap allocation of a benchmark program (operator new and the C allocator), so a benchmark
// can report allocations per operation next to its time.
#pragma once

#include <cstdint>

namespace lurk::bench {

// Allocations made through operator new or malloc and its kin since the program started.
std::uint64_t AllocationCount();

// Allocations made while alive, for one measured stretch.
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace lurk::bench
