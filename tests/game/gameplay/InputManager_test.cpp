/*
 * Drives the touch joystick and the touch panel with simulated fingers and keys, and checks the
 * speed, the direction and the joystick images that result. The fixture puts a state manager and a
 * joystick into a fresh world, steps once and enters Play. From there a test changes the input,
 * steps the world and reads the outcome through static calls of InputManager. Input needs a step
 * before its effect is read, while state changes and map events are checked with no step in
 * between, so the order of calls matters. The panel test uses a bare world with neither joystick
 * nor game state.
 */
#include "game/gameplay/InputManager.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/TouchPanelEventScript.h"

namespace lurk {
namespace {

// A camera that shows the joystick plane at 100 pixels per unit, with the screen's centre at (0, 0).
ScreenCamera HundredPixelsPerUnit() {
  ScreenCamera cam;
  cam.orthographic = true;
  // The orthographic size is half the visible height: 2 × 4.8 = 9.6 units over 960 pixels gives
  // the 100 pixels per unit. Changing this or the viewport alone shifts every distance expected
  // below.
  cam.orthographicSize = 4.8f;
  cam.viewport = glm::vec4(0, 0, 540, 960);
  return cam;
}

class InputManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    joystick = world.scene().CreateGameObject("InputManager")->AddComponent<InputManager>();
    joystick->SetCamera(HundredPixelsPerUnit());
    // The handle is static and outlives a single test, so each SetUp replaces the previous
    // fixture's lambda with one that counts into its own taps.
    InputManager::OnTapHandle = [this] { ++taps; };
    world.Step();  // started: listening to the touch layer
    GameStateManager::Init();
    GameStateManager::Play();
  }

  TouchInput& input() { return TouchInput::Of(world); }
  // Touches at the screen's centre and drags by (dx, dy) pixels over two frames.
  void Drag(float dx, float dy) {
    // The press gets a frame of its own before the move. After the second step the joystick has
    // walked for one frame at most, which matters to tests that read the direction.
    input().BeginFinger(1, {270, 480});
    world.Step();
    input().MoveFinger(1, {270 + dx, 480 + dy});
    world.Step();
  }

  World world;
  InputManager* joystick = nullptr;
  int taps = 0;
};

TEST_F(InputManagerTest, DragInsideTheDeadZoneNeitherMovesNorDragsTheAnchor) {
  const glm::vec3 anchor = joystick->dragAnchorImg.position;
  Drag(20, 10);  // 0.22 units
  EXPECT_EQ(InputManager::Speed(), 0.0f);
  // Compared exactly, because the anchor must not be written at all; the knob goes through a
  // pixel-to-unit conversion and gets a tolerance.
  EXPECT_EQ(joystick->dragAnchorImg.position, anchor);
  EXPECT_NEAR(joystick->dragPointImg.position.x, 0.2f, 1e-4f);  // the knob follows the finger
}

TEST_F(InputManagerTest, LongDragStopsTheKnobAtItsRadiusAndWalks) {
  Drag(300, 400);  // 5 units up and to the right
  EXPECT_EQ(InputManager::Speed(), 1.0f);
  // The drag (3, 4) has length 5 and is cut to the radius 1.5, a factor of 0.3, which gives (0.9,
  // 1.2). The direction of the drag survives the cut.
  EXPECT_NEAR(glm::length(joystick->dragPointImg.position), 1.5f, 1e-4f);
  EXPECT_NEAR(joystick->dragPointImg.position.x, 0.9f, 1e-4f);
  EXPECT_NEAR(joystick->dragPointImg.position.y, 1.2f, 1e-4f);
  EXPECT_EQ(joystick->dragAnchorImg.position, glm::vec3(0.0f));  // the anchor sits at the first touch
  EXPECT_FLOAT_EQ(joystick->dragAnchorImg.alpha, joystick->dragAnchorImgAlpha);

  // From the second walking frame on, the direction runs from the first touch: plane y is world z.
  input().MoveFinger(1, {270 + 300, 480});
  world.Step();
  // The finger is now 3 units to the right of the first touch, again cut to 1.5.
  EXPECT_NEAR(InputManager::Director().x, 1.5f, 1e-4f);
  EXPECT_NEAR(InputManager::Director().z, 0.0f, 1e-4f);
  EXPECT_EQ(InputManager::Director().y, 0.0f);
}

TEST_F(InputManagerTest, FirstWalkingFrameMeasuresFromTheAnchorsOldPlace) {
  // The anchor rests at (0, -3); a new touch there dragged right measures from the rest position once.
  const glm::vec3 rest = joystick->dragAnchorImg.position;
  input().BeginFinger(1, {270, 480});
  world.Step();
  input().MoveFinger(1, {370, 480});
  world.Step();
  // The finger is at (1, 0) on the plane. With the anchor still at (0, -3) the first frame yields
  // x = 1 and z = 0 - (-3) = 3.
  EXPECT_NEAR(InputManager::Director().x, 1.0f - rest.x, 1e-4f);
  EXPECT_NEAR(InputManager::Director().z, 0.0f - rest.y, 1e-4f);
  // No new input: the anchor has meanwhile moved to the first touch, so the same finger position
  // now yields z = 0.
  world.Step();
  EXPECT_NEAR(InputManager::Director().x, 1.0f, 1e-4f);
  EXPECT_NEAR(InputManager::Director().z, 0.0f, 1e-4f);
}

TEST_F(InputManagerTest, LiftingStopsAtOnceAndHidesTheJoystick) {
  LogCapture log;
  Drag(200, 0);
  input().EndFinger(1);
  world.Step();
  EXPECT_EQ(InputManager::Speed(), 0.0f);
  EXPECT_EQ(InputManager::Director(), glm::vec3(0.0f));
  EXPECT_FALSE(joystick->dragAnchorImg.visible());
  EXPECT_FALSE(joystick->dragPointImg.visible());
  EXPECT_EQ(joystick->dragAnchorImg.anchoredPosition(), joystick->dragAnchorOriginal);
  // One line for the change from 0 to 1 during the drag and one for the change back on lifting.
  EXPECT_TRUE(log.Contains("[InputManager] Speed 1"));
  EXPECT_TRUE(log.Contains("[InputManager] Speed 0"));
  EXPECT_EQ(log.Count("[InputManager] Speed"), 2);  // only changes are logged
}

TEST_F(InputManagerTest, TapsInTheBottomLeftCornerAreNotReported) {
  struct Case {
    glm::vec2 at;
    bool reported;
  };
  // A tap is swallowed only when both coordinates are below 80: (79, 100) passes because of its y
  // and (80, 79) because of its x. The region is a square, not a strip along either edge.
  const Case cases[] = {
      {{79, 79}, false}, {{0, 0}, false}, {{79, 100}, true}, {{80, 79}, true}, {{300, 500}, true}};
  for (const Case& c : cases) {
    const int before = taps;
    input().BeginFinger(2, c.at);
    world.Step();
    input().EndFinger(2, c.at);
    world.Step();
    EXPECT_EQ(taps - before, c.reported ? 1 : 0) << c.at.x << "," << c.at.y;
  }
  // Three of the five cases above were reported, so the total has to stay at 3 after this tap.
  GameStateManager::Pause();
  input().BeginFinger(2, {300, 500});
  input().EndFinger(2, {300, 500});
  world.Step();
  EXPECT_EQ(taps, 3);  // not while paused
}

TEST_F(InputManagerTest, MapStopsThePlayerAndClosingItReArmsWithoutAStateChange) {
  input().BeginFinger(1, {270, 480});
  world.Step();
  input().MoveFinger(1, {470, 480});
  world.Step();
  ASSERT_EQ(InputManager::Speed(), 1.0f);
  // The event acts before PostEvent returns; no step comes between it and the checks.
  EventDispatcher::Instance().PostEvent(EventID::OnMapShow);
  EXPECT_EQ(InputManager::Speed(), 0.0f);
  EXPECT_FALSE(joystick->active);
  world.Step();  // the finger is still down, but the joystick is off
  EXPECT_EQ(InputManager::Speed(), 0.0f);
  EventDispatcher::Instance().PostEvent(EventID::OnMapHide);
  EXPECT_TRUE(joystick->active);
  // The finger never left the screen, so the walk resumes from the held touch without a new press.
  world.Step();
  EXPECT_EQ(InputManager::Speed(), 1.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Play);
}

TEST_F(InputManagerTest, PauseReleasesButKeepsTheJoystickArmed) {
  Drag(200, 0);
  // Unlike the map, a pause zeroes the speed but leaves active set. The finger is lifted during
  // the pause, so the walk after Play comes from a fresh drag.
  GameStateManager::Pause();
  EXPECT_EQ(InputManager::Speed(), 0.0f);
  EXPECT_TRUE(joystick->active);
  input().EndFinger(1);
  world.Step();
  GameStateManager::Play();
  Drag(0, 200);
  EXPECT_EQ(InputManager::Speed(), 1.0f);
}

TEST_F(InputManagerTest, GameStatesSwitchTheJoystick) {
  GameStateManager::Idle();
  EXPECT_FALSE(joystick->active);
  EXPECT_FLOAT_EQ(joystick->minSpeed, 0.2f);
  EXPECT_FLOAT_EQ(joystick->dragPointImg.alpha, 0.0f);
  GameStateManager::LoadGame();
  EXPECT_TRUE(joystick->active);
  EXPECT_FLOAT_EQ(joystick->dragAnchorImg.alpha, 0.2f);
  EXPECT_FLOAT_EQ(joystick->dragPointImg.alpha, 0.2f);
  GameStateManager::Ready();  // any other state: unchanged
  EXPECT_TRUE(joystick->active);
  // Outside Play fingers are ignored even when armed.
  Drag(300, 0);
  // The joystick is armed and 3 units are far beyond the dead zone, so the zero comes from the
  // game state alone.
  EXPECT_EQ(InputManager::Speed(), 0.0f);
}

TEST(TouchPanelEventScriptTest, PanelActionsRunBeforeTheListenersWithTheScreenPoint) {
  World world;
  GameObject* panel = world.scene().CreateGameObject("TouchPanel");
  auto* script = panel->AddComponent<TouchPanelEventScript>();
  std::vector<std::string> order;
  glm::vec3 heard{-1.0f};
  script->onPointerDown.push_back([&](PointerEventData&) { order.push_back("panel"); });
  script->onDrag.push_back([&](PointerEventData&) { order.push_back("drag"); });
  // The callback is kept in a variable because the same one is needed again to remove it from the
  // static list; its lambda refers to locals of this test.
  const auto listener = TouchPanelEventScript::PointerList::Callback(script, [&](glm::vec3 p) {
    order.push_back("listener");
    heard = p;
  });
  EXPECT_EQ(TouchPanelEventScript::OnPointerDownHandle.Count(), 1u);  // the do-nothing one
  TouchPanelEventScript::OnPointerDownHandle.Add(listener);
  PointerEventData press;
  press.position = {12, 34};
  PointerEventData other;
  script->OnPointerDown(press);
  script->OnDrag(other);
  // Nothing was added for the release, so it leaves no entry in the order.
  script->OnPointerUp(other);
  TouchPanelEventScript::OnPointerDownHandle.Remove(listener);
  EXPECT_EQ(order, (std::vector<std::string>{"panel", "listener", "drag"}));
  // The two screen coordinates arrive as a 3D point with z = 0.
  EXPECT_EQ(heard, glm::vec3(12, 34, 0));
}

TEST_F(InputManagerTest, KeysWalkLikeAFullDragAndAFingerTakesOver) {
  struct Case {
    std::vector<InputKey> keys;
    glm::vec3 direction;  // normalised
  };
  const float d = 1.0f / std::sqrt(2.0f);
  const std::vector<Case> cases{
      {{InputKey::W}, {0, 0, 1}},
      {{InputKey::Down}, {0, 0, -1}},
      {{InputKey::A, InputKey::W}, {-d, 0, d}},
      {{InputKey::Right, InputKey::S}, {d, 0, -d}},
      {{InputKey::Left, InputKey::Right}, {0, 0, 0}},  // opposite keys cancel
  };
  for (const Case& c : cases) {
    for (InputKey k : c.keys) input().PressKey(k);
    world.Step();
    const bool walks = glm::length(c.direction) > 0.0f;
    EXPECT_EQ(InputManager::Speed(), walks ? 1.0f : 0.0f) << InputKeyName(c.keys[0]);
    const glm::vec3 got = InputManager::Director();
    // The keys give a unit direction times dragDistance, so a diagonal is no faster than a
    // straight walk: with a dragDistance of 1.5, A and W give about (-1.06, 0, 1.06).
    EXPECT_NEAR(glm::distance(got, c.direction * joystick->dragDistance), 0.0f, 1e-4f)
        << InputKeyName(c.keys[0]);
    for (InputKey k : c.keys) input().ReleaseKey(k);
    world.Step();
    EXPECT_EQ(InputManager::Speed(), 0.0f);
    EXPECT_EQ(InputManager::Director(), glm::vec3(0.0f));
  }

  // A finger on the screen wins over a held key; keys do nothing outside play.
  input().PressKey(InputKey::W);
  Drag(300, 0);
  // One more frame, because the first walking frame still measures from the anchor's rest
  // position.
  world.Step();
  EXPECT_GT(InputManager::Director().x, 1.0f);
  // The held W would push z above zero if it were added to the finger's direction.
  EXPECT_NEAR(InputManager::Director().z, 0.0f, 1e-4f);
  input().EndFinger(1);
  world.Step();
  GameStateManager::Pause();
  // W is still held here, so the zero speed shows that the pause silences keys too.
  world.Step();
  EXPECT_EQ(InputManager::Speed(), 0.0f);
  input().ReleaseKey(InputKey::W);
}

}  // namespace
}  // namespace lurk
