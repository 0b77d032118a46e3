// The current world, which services with static operations reach: it follows creation and
// stepping, and is never left naming a destroyed world, whatever order worlds go in.
#include "engine/app/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace lurk {
namespace {

TEST(WorldTest, CurrentNeverNamesADestroyedWorld) {
  ASSERT_EQ(World::Current(), nullptr);
  auto first = std::make_unique<World>();
  EXPECT_EQ(World::Current(), first.get());

  // Replaced the way a test fixture rebuilds its world: the new one exists before the old goes.
  auto second = std::make_unique<World>();
  first.reset();
  EXPECT_EQ(World::Current(), second.get());
  second->Step();
  auto third = std::make_unique<World>();
  second.reset();
  EXPECT_EQ(World::Current(), third.get());

  {
    World nested;
    EXPECT_EQ(World::Current(), &nested);
    third->Step();
    EXPECT_EQ(World::Current(), &nested) << "stepping another world gives the current one back after";
  }
  EXPECT_EQ(World::Current(), third.get()) << "back to the one that was current before";
  third.reset();
  EXPECT_EQ(World::Current(), nullptr);
}

}  // namespace
}  // namespace lurk
