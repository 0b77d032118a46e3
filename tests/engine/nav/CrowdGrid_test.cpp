// The crowd's neighbour query that the engine supplies in place of the library's must answer
// exactly as the library's own does (the same ids in the same order), or crowds walk differently.
#include <gtest/gtest.h>

#include <DetourProximityGrid.h>
#include <dlfcn.h>

#include <array>
#include <random>
#include <vector>

#include "engine/nav/NavMeshWorld.h"

namespace lurk {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

constexpr const char* kQuery = "_ZNK15dtProximityGrid10queryItemsEffffPti";
using QueryFn = int (*)(const dtProximityGrid*, float, float, float, float, unsigned short*, int);

// The library's own definition, looked up in the library itself rather than the process.
QueryFn LibraryQuery() {
  void* lib = dlopen("libDetourCrowd.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (lib == nullptr) return nullptr;
  return reinterpret_cast<QueryFn>(dlsym(lib, kQuery));
}

TEST(CrowdGrid, TheEngineQueryIsTheOneTheCrowdCalls) {
  // Referenced so the engine's navigation code is linked in, as it is in the game.
  static_cast<void>(&NavMeshWorld::Install);
  const QueryFn library = LibraryQuery();
  ASSERT_NE(library, nullptr);
  void* inProcess = dlsym(RTLD_DEFAULT, kQuery);
  ASSERT_NE(inProcess, nullptr);
  EXPECT_NE(inProcess, reinterpret_cast<void*>(library));
}

TEST(CrowdGrid, AnswersAsTheLibraryDoesOnSparseAndCrowdedGrids) {
  const QueryFn library = LibraryQuery();
  ASSERT_NE(library, nullptr);
  std::mt19937 rng(11);
  int compared = 0, full = 0;
  for (int trial = 0; trial < 300; ++trial) {
    dtProximityGrid* grid = dtAllocProximityGrid();
    ASSERT_TRUE(grid->init(512, trial % 3 == 0 ? 3.0f : 1.2f));
    // Crowded rooms (everyone within 12 m), sparse stages, and coordinates either side of 0.
    const float span = trial % 2 == 0 ? 12.0f : 60.0f;
    std::uniform_real_distribution<float> at(-span / 2.0f, span / 2.0f);
    const int count = 1 + static_cast<int>(rng() % 128);
    for (int i = 0; i < count; ++i) {
      const float x = at(rng), y = at(rng), r = 0.2f + static_cast<float>(rng() % 10) * 0.1f;
      // Mostly agent indices; some trials use ids past the engine's bit set.
      const auto id = static_cast<unsigned short>(trial % 5 == 0 ? i * 400 + 3 : i);
      grid->addItem(id, x - r, y - r, x + r, y + r);
    }
    for (int q = 0; q < 40; ++q) {
      const float x = at(rng), y = at(rng), r = 0.5f + static_cast<float>(rng() % 60) * 0.1f;
      const int maxIds = q % 5 == 0 ? 6 : (q % 7 == 0 ? 1 : 32);
      std::array<unsigned short, 32> want{}, got{};
      const int n = library(grid, x - r, y - r, x + r, y + r, want.data(), maxIds);
      const int m = grid->queryItems(x - r, y - r, x + r, y + r, got.data(), maxIds);
      ASSERT_EQ(m, n) << "trial " << trial << " query " << q;
      for (int k = 0; k < n; ++k)
        ASSERT_EQ(got[k], want[k]) << "trial " << trial << " query " << q << " id " << k;
      ++compared;
      full += n == maxIds ? 1 : 0;
    }
    dtFreeProximityGrid(grid);
  }
  EXPECT_GT(full, compared / 10);  // the cut-off at a full answer was exercised
}

#endif

}  // namespace
}  // namespace lurk
