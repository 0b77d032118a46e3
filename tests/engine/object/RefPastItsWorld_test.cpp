// References kept longer than their world (bus listeners, statics) read as "no object", also
// once a new world has taken the old one's place and made objects of its own.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/World.h"
#include "engine/object/Ref.h"

namespace lurk {
namespace {

TEST(RefPastItsWorldTest, AReferenceOutlivingItsWorldNamesNothingInTheNext) {
  std::vector<Ref<GameObject>> kept;
  for (int round = 0; round < 3; ++round) {
    auto world = std::make_unique<World>();
    for (const Ref<GameObject>& old : kept) EXPECT_TRUE(old.IsNull()) << "round " << round;
    for (int i = 0; i < 8; ++i) kept.emplace_back(world->scene().CreateGameObject("o"));
    EXPECT_FALSE(kept.back().IsNull());
    world.reset();
    for (const Ref<GameObject>& old : kept) EXPECT_EQ(old.Get(), nullptr);
  }
}

}  // namespace
}  // namespace lurk
