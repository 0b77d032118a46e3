// The seedable generator: runs repeat with the same seed, and each range keeps to its bounds.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/random/Random.h"

namespace lurk {
namespace {

TEST(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
  Random a(42);
  Random b(42);
  Random c(43);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    differ += x != c.NextUInt() ? 1 : 0;
  }
  EXPECT_GT(differ, 90);
  Random zero(0);  // a zero seed still gives a working generator
  EXPECT_NE(zero.NextUInt(), zero.NextUInt());
}

TEST(RandomTest, RangesKeepToTheirBounds) {
  Random r(7);
  std::set<int> seen;
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    const int n = r.Range(-2, 3);
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 3) << "the integer maximum is exclusive";
    seen.insert(n);
    const float f = r.Range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2})) << "every value of the range comes up";
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);

  struct Case {
    int min, max, expected;
  };
  for (const Case c : {Case{5, 5, 5}, Case{5, 6, 5}, Case{9, 1, 9}}) {
    EXPECT_EQ(r.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
  }
  const int wide = r.Range(INT_MIN, INT_MAX);  // the widest span does not overflow
  EXPECT_LT(wide, INT_MAX);
  EXPECT_FLOAT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace lurk
