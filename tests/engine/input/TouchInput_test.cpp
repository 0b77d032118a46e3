/*
 * Checks how finger and key calls made between frames become events and state when the World
 * steps. Begin, move and end calls are handled in the order they were made, and a finger that is
 * down raises an update in each step until it is lifted. The file also covers turning a screen
 * point into a point on a plane, and what happens when a listener changes an InputEvent's list
 * while it is being raised.
 */
#include "engine/input/TouchInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/input/ScreenDepth.h"

namespace lurk {
namespace {

// Writes down the finger events in the order they arrive, with a copy of the finger for each
// update. The listeners capture this, so a Recorder must stay where it was made and outlive the
// steps that follow.
struct Recorder {
  std::vector<std::string> events;
  std::vector<Finger> held;
  explicit Recorder(TouchInput& in) {
    in.OnFingerDown.Add([this](const Finger& f) { events.push_back("down " + std::to_string(f.index)); });
    in.OnFingerUpdate.Add([this](const Finger& f) {
      events.push_back("held " + std::to_string(f.index));
      held.push_back(f);
    });
    in.OnFingerUp.Add([this](const Finger& f) { events.push_back("up " + std::to_string(f.index)); });
    in.OnFingerTap.Add([this](const Finger& f) { events.push_back("tap " + std::to_string(f.index)); });
  }
};

TEST(TouchInputTest, FingerIsHeldEveryFrameWithItsFirstTouch) {
  World world;
  TouchInput& in = TouchInput::Of(world);
  Recorder r(in);
  in.BeginFinger(7, {100, 200});
  world.Step();
  in.MoveFinger(7, {150, 260});
  world.Step();
  world.Step();
  in.EndFinger(7, {160, 270});
  world.Step();
  world.Step();
  // The first step gives both down and held, the next two give held, the fourth gives up without a
  // last held, and the fifth gives nothing. The finger ended well away from its start, so no tap
  // follows.
  EXPECT_EQ(r.events, (std::vector<std::string>{"down 7", "held 7", "held 7", "held 7", "up 7"}));
  ASSERT_EQ(r.held.size(), 3u);
  EXPECT_EQ(r.held[1].screenPosition, glm::vec2(150, 260));
  EXPECT_EQ(r.held[1].startScreenPosition, glm::vec2(100, 200));
  EXPECT_FALSE(in.IsTouching(7));
  EXPECT_TRUE(in.fingers().empty());
}

TEST(TouchInputTest, TapIsShortAndStill) {
  struct Case {
    const char* name;
    int framesHeld;
    glm::vec2 via;
    glm::vec2 end;
    bool tap;
  };
  const Case cases[] = {
      {"quick and still", 1, {300, 300}, {302, 301}, true},
      {"same frame", 0, {300, 300}, {300, 300}, true},
      {"held too long", 30, {300, 300}, {300, 300}, false},
      {"dragged away", 2, {300, 300}, {400, 300}, false},
      {"dragged and back", 2, {380, 300}, {300, 300}, false},
  };
  for (const Case& c : cases) {
    World world;
    TouchInput& in = TouchInput::Of(world);
    Recorder r(in);
    in.BeginFinger(1, {300, 300});
    // framesHeld counts the steps between press and lift: one comes before the move and the rest
    // after it. With 0, the press, move and lift are all handled in one step.
    if (c.framesHeld > 0) world.Step();
    in.MoveFinger(1, c.via);
    for (int i = 1; i < c.framesHeld; ++i) world.Step();
    in.EndFinger(1, c.end);
    world.Step();
    // A tap is raised after the lift, so it must be the last event. The "dragged and back" case
    // ends where it began, which shows that the whole path counts and not just the end point.
    const bool tapped = !r.events.empty() && r.events.back() == "tap 1";
    EXPECT_EQ(tapped, c.tap) << c.name;
  }
}

TEST(TouchInputTest, ALiftAndANewPressOfTheSameFingerInOneFrameComeInThatOrder) {
  World world;
  TouchInput& in = TouchInput::Of(world);
  Recorder r(in);
  in.BeginFinger(3, {100, 100});
  world.Step();
  in.EndFinger(3, {100, 100});
  in.BeginFinger(3, {400, 400});
  world.Step();
  // The lift closes the first press, tap included, before the new press opens. The finger then
  // starts afresh, so its start position is the second press and not the first.
  EXPECT_EQ(r.events, (std::vector<std::string>{"down 3", "held 3", "up 3", "tap 3", "down 3", "held 3"}));
  ASSERT_TRUE(in.IsTouching(3));
  EXPECT_EQ(in.FindFinger(3)->startScreenPosition, glm::vec2(400, 400));
}

TEST(TouchInputTest, KeysAreDownForOneFrameAndNameTheBackKeyAndJump) {
  World world;
  TouchInput& in = TouchInput::Of(world);
  for (InputKey back : {InputKey::Escape, InputKey::AndroidBack}) {
    in.PressKey(back);
    // Press and release both come before the step, yet the key still counts as down for that
    // frame, so a quick press is not lost.
    in.ReleaseKey(back);
    world.Step();
    EXPECT_TRUE(in.BackKeyDown());
    world.Step();
    EXPECT_FALSE(in.BackKeyDown());
  }
  in.PressKey(InputKey::Space);
  world.Step();
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  world.Step();
  EXPECT_FALSE(in.GetButtonDown("Jump"));
  EXPECT_TRUE(in.GetButton("Jump"));
  EXPECT_FALSE(in.GetButton("Fire"));
  in.ReleaseKey(InputKey::Space);
  world.Step();
  EXPECT_TRUE(in.GetKeyUp(InputKey::Space));
  EXPECT_FALSE(in.GetButton("Jump"));
}

TEST(ScreenDepthTest, ScreenPointsLandOnThePlane) {
  ScreenCamera cam;  // at z = -10 looking along +z, 540 x 960
  ScreenDepth depth;
  glm::vec3 p;
  ASSERT_TRUE(depth.TryConvert(cam, {270, 480}, p));
  EXPECT_NEAR(glm::length(p), 0.0f, 1e-4f);
  ASSERT_TRUE(depth.TryConvert(cam, {540, 960}, p));  // top right corner
  // The camera is 10 from the plane z = 0 and sees 30 degrees above its axis, so the top edge is
  // at 10 * tan(30) = 5.77. The width follows the aspect: 5.77 * 540 / 960 = 3.25.
  const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
  EXPECT_NEAR(p.y, halfHeight, 1e-3f);
  EXPECT_NEAR(p.x, halfHeight * 540.0f / 960.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);

  cam.orthographic = true;
  ASSERT_TRUE(depth.TryConvert(cam, {270, 960}, p));
  EXPECT_NEAR(p.y, 5.0f, 1e-4f);

  // Looking along the plane, or away from it, finds no point.
  cam.orthographic = false;
  // A quarter turn about y points the view along x, parallel to the plane; the half turn below
  // points it along -z, with the plane behind the camera.
  cam.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_FALSE(depth.TryConvert(cam, {270, 480}, p));
  cam.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
  EXPECT_FALSE(depth.TryConvert(cam, {270, 480}, p));
}

}  // namespace
}  // namespace lurk

namespace lurk {
namespace {

TEST(InputEventTest, ListenersAddedOrRemovedWhileRaisingWaitForTheNextRaise) {
  InputEvent<int> event;
  std::vector<std::string> calls;
  int second = 0;
  const int first = event.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // Twenty additions make the listener list grow while this very listener is running out of it,
    // so Raise must not depend on the list staying in place in memory.
    for (int i = 0; i < 20; ++i) event.Add([&](int) { calls.push_back("late"); });  // forces growth
    event.Remove(second);
  });
  // The first listener captures second by reference, so it sees the id assigned here, after it was
  // itself added.
  second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Raise(1);
  // The removed listener is dropped before its turn comes, and the twenty added ones are not
  // called in this raise.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  event.Remove(first);
  calls.clear();
  event.Raise(2);
  // Both original listeners are gone by now, which leaves just the twenty added during the first
  // raise.
  EXPECT_EQ(calls.size(), 20u);
}

}  // namespace
}  // namespace lurk
