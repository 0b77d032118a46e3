// Steady play allocates nothing: crew working with their animators and the joystick following a
// held finger, frame after frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "CharacterFixture.h"
#include "StageFixture.h"
#include "engine/input/TouchInput.h"
#include "game/gameplay/CameraRigTemplate.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/LightRigTemplate.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerStandingFiniteState.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// The address sanitizer owns the allocator; counting only runs in plain builds (gcc says so with
// __SANITIZE_ADDRESS__, clang 14 only through __has_feature).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LURK_UNDER_ASAN 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(LURK_UNDER_ASAN)
#define LURK_COUNT_ALLOCATIONS 1
void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Optimised builds inline these into the tests and gcc then pairs the free() with the operator new
// call it sees there; the pair is ours and matches.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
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

// The impostor walking in circles on a body the physics steps, its camera rig following and the
// lights off with its spot riding above it.
TEST(SteadyImpostorTest, WalkingWithTheCameraAndTheLightsOffAllocatesNothing) {
#if !defined(LURK_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
  StageWorld s;
  s.world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
  InputManager* joystick = s.world.scene().CreateGameObject("InputManager")->AddComponent<InputManager>();
  PlayerController* player = ImpostorTemplate::Build(s.world.scene());
  CameraRigTemplate::Build(s.world.scene(), player->gameObject());
  LightManager* lights = LightRigTemplate::Build(s.world.scene(), player->gameObject());
  lights->DoActive();
  player->ResetAll();
  s.world.StepSeconds(1.2f);
  GameStateManager::Init();
  GameStateManager::Play();
  ASSERT_EQ(player->CurrentState(), player->standingState.get());
  auto steer = [&](int i) {
    const float a = static_cast<float>(i) * 0.05f;
    joystick->speed = 1.0f;
    joystick->director = glm::vec3(std::cos(a), 0.0f, std::sin(a));
  };
  for (int i = 0; i < 60; ++i) {
    steer(i);
    s.world.Step();
  }
  const glm::vec3 before = player->transform()->position();
  gAllocations = 0;
  gCounting = true;
  for (int i = 60; i < 660; ++i) {
    steer(i);
    s.world.Step();
  }
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_GT(glm::distance(player->transform()->position(), before), 0.5f) << "the impostor walked";
}

}  // namespace
}  // namespace lurk::testing
