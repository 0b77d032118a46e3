#include "engine/physics/BlockPool.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "engine/log/Log.h"

namespace lurk {
namespace {

bool Aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

TEST(BlockPool, BlocksOfEverySizeComeFromTheReserveAndDoNotOverlap) {
  BlockPool pool;
  pool.Reserve(1 << 20);
  const std::vector<std::size_t> sizes = {0, 1, 15, 16, 63, 64, 65, 200, 4096, 16 * 1024, 40000, 100000};
  std::vector<unsigned char*> blocks;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    auto* p = static_cast<unsigned char*>(pool.Allocate(sizes[i]));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Aligned(p)) << sizes[i];
    std::memset(p, static_cast<int>(i + 1), sizes[i]);
    blocks.push_back(p);
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    for (std::size_t b = 0; b < sizes[i]; ++b)
      ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i + 1)) << "block " << i << " was written over";
  }
  EXPECT_EQ(pool.stats().fromHeap, 0u);
  EXPECT_EQ(pool.stats().reserved, std::size_t{1} << 20);
  for (unsigned char* p : blocks) pool.Free(p);
  EXPECT_EQ(pool.stats().inUse, 0u);
}

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsSizeAndStillCountsAsReserve) {
  BlockPool pool;
  pool.Reserve(300 * 1024);
  void* a = pool.Allocate(200 * 1024);  // nearly all of the arena, as a 256 KiB block
  EXPECT_EQ(pool.stats().fromHeap, 0u);
  pool.Free(a);
  EXPECT_EQ(pool.Allocate(150 * 1024), a);  // same size class: the same block again
  pool.Free(a);
  // The arena's unused end is small now, but the freed block is room enough: no new arena.
  pool.Reserve(290 * 1024);
  EXPECT_EQ(pool.stats().reserved, std::size_t{300} * 1024);
  pool.Reserve(600 * 1024);
  EXPECT_GT(pool.stats().reserved, std::size_t{300} * 1024);
}

TEST(BlockPool, WhenTheReserveIsUsedUpTheHeapServesWithOneLogLine) {
  LogCapture log(LogLevel::Warning);
  BlockPool pool;
  pool.Reserve(256 * 1024);
  std::vector<void*> blocks;
  for (int i = 0; i < 40; ++i) {  // 40 blocks of 16 KiB do not fit in 256 KiB
    void* p = pool.Allocate(16 * 1024);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Aligned(p));
    std::memset(p, 0x5a, 16 * 1024);
    blocks.push_back(p);
  }
  void* huge = pool.Allocate(BlockPool::kMaxBlock + 1);  // never from an arena
  std::memset(huge, 1, BlockPool::kMaxBlock + 1);
  const BlockPool::Stats s = pool.stats();
  EXPECT_GT(s.fromHeap, 20u);
  EXPECT_EQ(log.Count("physics memory reserve is used up"), 1);
  for (void* p : blocks) pool.Free(p);
  pool.Free(huge);
  EXPECT_EQ(pool.stats().inUse, 0u);
  // A new reserve warns again the next time it runs out.
  pool.Reserve(256 * 1024);
  pool.Free(pool.Allocate(BlockPool::kMaxBlock + 1));
  EXPECT_EQ(log.Count("physics memory reserve is used up"), 2);
  // A size the header would wrap round is refused, not served as a tiny block.
  EXPECT_THROW(pool.Allocate(SIZE_MAX - 4), std::bad_alloc);
}

TEST(BlockPool, FreeingABlockTwiceIsRefusedAndTheListStaysSound) {
  LogCapture log(LogLevel::Error);
  BlockPool pool;
  pool.Reserve(256 * 1024);
  void* a = pool.Allocate(100);
  pool.Free(a);
  pool.Free(a);
  EXPECT_TRUE(log.Contains("not from the physics memory pool"));
  void* b = pool.Allocate(100);
  void* c = pool.Allocate(100);
  EXPECT_NE(b, c);  // a twice-listed block would be handed out twice
  pool.Free(nullptr);
}

// The game's definitions must take the place of the library's own: Box2D's blocks come from the
// pool (on the platforms where it can), so a crowded world that grows in play asks the heap for
// nothing.
TEST(BlockPool, Box2dAllocatesFromThePool) {
  if (!Box2dMemory::Pooled()) GTEST_SKIP() << "Box2D keeps the heap on this platform";
  Box2dMemory::Reserve(1 << 20);
  const BlockPool::Stats before = Box2dMemory::Stats();
  {
    b2World world(b2Vec2(0.0f, 0.0f));
    b2CircleShape circle;
    circle.m_radius = 0.4f;
    for (int i = 0; i < 300; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(static_cast<float>(i % 20), static_cast<float>(i / 20));  // apart, few contacts
      world.CreateBody(&def)->CreateFixture(&circle, 1.0f);
    }
    world.Step(0.02f, 8, 3);
    const BlockPool::Stats during = Box2dMemory::Stats();
    EXPECT_GT(during.inUse, before.inUse + 32 * 1024);
    EXPECT_EQ(during.fromHeap, before.fromHeap);
  }
  EXPECT_EQ(Box2dMemory::Stats().inUse, before.inUse);
}

}  // namespace
}  // namespace lurk
