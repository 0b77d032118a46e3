#include "engine/physics/BoxGrid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace lurk {
namespace {

// Whatever the spread of the boxes (a crowd in one room, a wide stage, boxes far apart, one huge
// box, a single point), the grid answers exactly what testing every box would, ascending and once.
TEST(BoxGridTest, AnswersWhatTestingEveryBoxWouldAnswer) {
  struct Spread {
    const char* what;
    int count;
    float area;  // boxes lie within [-area, area] on both axes
    float size;  // up to this wide
    bool giant;  // plus one box over everything
  };
  const Spread spreads[] = {
      {"crowded room", 200, 8.0f, 1.0f, false}, {"wide stage", 300, 200.0f, 2.0f, false},
      {"far apart", 20, 5000.0f, 1.0f, false},  {"one giant box", 50, 30.0f, 1.0f, true},
      {"single point", 1, 0.0f, 0.0f, false},   {"empty", 0, 10.0f, 1.0f, false},
  };
  std::mt19937 rng(11);
  BoxGrid grid;
  std::vector<int> got, want;
  for (const Spread& s : spreads) {
    SCOPED_TRACE(s.what);
    std::uniform_real_distribution<float> at(-s.area, s.area), size(0.0f, s.size);
    std::vector<BoxGrid::Box> boxes;
    for (int i = 0; i < s.count; ++i) {
      const float x = at(rng), z = at(rng);
      boxes.push_back({x, z, x + size(rng), z + size(rng)});
    }
    if (s.giant) boxes.push_back({-2 * s.area, -2 * s.area, 2 * s.area, 2 * s.area});
    grid.Clear();
    for (const BoxGrid::Box& b : boxes) grid.Add(b);
    grid.Build();
    EXPECT_LE(grid.cellsX() * grid.cellsZ(), 4096);
    for (int q = 0; q < 200; ++q) {
      const float x = at(rng) * 1.2f, z = at(rng) * 1.2f, w = size(rng) * 10.0f;
      const BoxGrid::Box query{x - w, z - w, x + w, z + w};
      grid.Query(query, got);
      want.clear();
      for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (BoxGrid::Overlap(query, boxes[static_cast<std::size_t>(i)])) want.push_back(i);
      }
      ASSERT_EQ(got, want) << "query " << q;
    }
  }
}

}  // namespace
}  // namespace lurk
