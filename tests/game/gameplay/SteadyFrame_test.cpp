// Steady play allocates nothing: crew working with their animators and the joystick following a
// held finger, frame after frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "CharacterFixture.h"
#include "engine/input/TouchInput.h"
#include "game/gameplay/PlayerStandingFiniteState.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// The address sanitizer owns the allocator; counting only runs in plain builds.
#if !defined(__SANITIZE_ADDRESS__)
#define LURK_COUNT_ALLOCATIONS 1
void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace lurk::testing {
namespace {

TEST_F(CharacterTest, SteadyPlayFramesAllocateNothing) {
#if !defined(LURK_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
  InputManager* joystick = MakeJoystick();
  for (int i = 0; i < 5; ++i) {
    TestCharacter* c = MakeCharacter();
    c->fsm.Initialize(std::make_shared<WorkingFiniteState>(c, &c->fsm, 1000.0f, WorkType::TEA));
  }
  TestCharacter* player = MakeCharacter("Player");
  player->anim->SetController(PlayerAnimatorController());
  player->fsm.Initialize(std::make_shared<PlayerStandingFiniteState>(player, &player->fsm));
  world.Step();
  GameStateManager::Init();
  GameStateManager::Play();
  TouchInput& input = TouchInput::Of(world);
  input.BeginFinger(1, {270, 480});
  world.StepFrames(3);
  input.MoveFinger(1, {400, 480});
  world.StepFrames(30);  // warm up: listener snapshots, first progress posts
  ASSERT_EQ(InputManager::Speed(), 1.0f);
  ASSERT_GT(player->moves, 0);

  events.clear();
  events.reserve(10000);  // the test's own record of state events
  gAllocations = 0;
  gCounting = true;
  for (int i = 0; i < 120; ++i) {
    input.MoveFinger(1, {400.0f + static_cast<float>(i % 7), 480.0f + static_cast<float>(i % 5)});
    world.Step();
  }
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_EQ(InputManager::Speed(), 1.0f);
  (void)joystick;
}

}  // namespace
}  // namespace lurk::testing
