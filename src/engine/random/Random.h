// The one seedable random generator of a World (xoshiro128**): value in [0, 1], integer ranges with
// an exclusive maximum and float ranges with an inclusive maximum.
#pragma once

#include <cstdint>

namespace lurk {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x1u) { InitState(seed); }
  void InitState(std::uint64_t seed);

  std::uint32_t NextUInt();
  float value();                         // [0, 1]
  int Range(int min, int maxExclusive);  // min when the range is empty
  float Range(float min, float maxInclusive);

 private:
  std::uint32_t s_[4]{};
};

}  // namespace lurk
