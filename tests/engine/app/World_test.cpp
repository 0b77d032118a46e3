// The current world, which services with static operations reach: it follows creation and
// stepping, and is never left naming a destroyed world, whatever order worlds go in. State a world
// keeps per type is its own and outlives the scene.
#include "engine/app/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/object/Component.h"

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

TEST(WorldTest, ACallbackOnItsOwnThreadReachesTheWorldCurrentWhereWorldsRun) {
  World first;
  World second;
  first.Step();
  World* seen = nullptr;
  World* seenCurrent = &first;
  std::thread([&] {
    seen = World::CurrentOnAnyThread();
    seenCurrent = World::Current();
  }).join();
  EXPECT_EQ(seen, &second);
  EXPECT_EQ(seenCurrent, nullptr) << "the thread itself runs no world";
}

struct Counters {
  int frames = 0;
  std::vector<std::string>* gone = nullptr;
  ~Counters() {
    if (gone != nullptr) gone->push_back("counters");
  }
};

// Reads the world's counters from its OnDestroy, as services' components do at the end of a run.
struct ReadsCountersAtTheEnd : Component {
  std::vector<std::string>* gone = nullptr;
  void OnDestroy() override {
    gone->push_back("component saw " + std::to_string(world().Local<Counters>().frames));
  }
};

TEST(WorldTest, LocalStateIsFreshPerWorldAndOutlivesTheScene) {
  std::vector<std::string> gone;
  {
    World world;
    world.Local<Counters>().frames = 3;
    world.Local<Counters>().gone = &gone;
    world.scene().CreateGameObject("reader")->AddComponent<ReadsCountersAtTheEnd>()->gone = &gone;
    World other;
    EXPECT_EQ(other.Local<Counters>().frames, 0) << "another world has its own";
    EXPECT_EQ(&world.Local<Counters>(), &world.Local<Counters>()) << "made once";
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"component saw 3", "counters"}));
}

}  // namespace
}  // namespace lurk
