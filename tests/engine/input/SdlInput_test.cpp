/*
 * Feeds hand-made SDL events to FeedSdlEvent and checks what TouchInput shows once the World has
 * stepped. SDL measures y down from the top, while fingers are measured up from the bottom, so
 * screenSize has to be set before positions mean anything. Mouse, touch and keyboard all end in
 * the same TouchInput state.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"

namespace lurk {
namespace {

// SDL_Event is a union, so only the member that belongs to the type is filled in. A motion event
// reports the left button as held, which makes it a drag.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  return e;
}

TEST(SdlInputTest, MouseIsAFingerCountedFromTheBottom) {
  World world;
  TouchInput& in = TouchInput::Of(world);
  in.screenSize = {540, 960};
  FeedSdlEvent(in, Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  FeedSdlEvent(in, Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // a touch's echo: skipped
  world.Step();
  ASSERT_EQ(in.fingers().size(), 1u);
  EXPECT_EQ(in.fingers()[0].index, Finger::kMouseFinger);
  // The y is turned over against the screen height: 960 - 200 = 760.
  EXPECT_EQ(in.fingers()[0].screenPosition, glm::vec2(100, 760));
  FeedSdlEvent(in, Mouse(SDL_MOUSEMOTION, 150, 0));
  world.Step();
  EXPECT_EQ(in.fingers()[0].screenPosition, glm::vec2(150, 960));
  EXPECT_EQ(in.fingers()[0].startScreenPosition, glm::vec2(100, 760));
  FeedSdlEvent(in, Mouse(SDL_MOUSEBUTTONUP, 150, 0));
  world.Step();
  world.Step();
  EXPECT_TRUE(in.fingers().empty());
}

TEST(SdlInputTest, TouchesAreFingersOfTheirOwn) {
  World world;
  TouchInput& in = TouchInput::Of(world);
  in.screenSize = {500, 1000};
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 0;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  FeedSdlEvent(in, e);
  e.tfinger.fingerId = -1;  // never mistaken for the mouse
  FeedSdlEvent(in, e);
  FeedSdlEvent(in, Mouse(SDL_MOUSEBUTTONDOWN, 1, 1));
  world.Step();
  ASSERT_EQ(in.fingers().size(), 3u);
  // SDL gives touches as fractions of the screen: x is 0.5 * 500 = 250 and y is (1 - 0.25) * 1000
  // = 750.
  EXPECT_EQ(in.fingers()[0].screenPosition, glm::vec2(250, 750));
  EXPECT_NE(in.fingers()[1].index, Finger::kMouseFinger);
}

TEST(SdlInputTest, EscapeAndAndroidBackAreTheBackKeyAndSpaceIsJump) {
  World world;
  TouchInput& in = TouchInput::Of(world);
  for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    FeedSdlEvent(in, Key(SDL_KEYDOWN, code));
    world.Step();
    EXPECT_TRUE(in.BackKeyDown()) << code;
    // The key is released before the next round, so the second key code has to raise BackKeyDown()
    // by itself.
    FeedSdlEvent(in, Key(SDL_KEYUP, code));
    world.Step();
    EXPECT_FALSE(in.BackKeyDown());
  }
  FeedSdlEvent(in, Key(SDL_KEYDOWN, SDLK_SPACE));
  world.Step();
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_SPACE);
  repeat.key.repeat = 1;
  FeedSdlEvent(in, repeat);
  world.Step();
  EXPECT_FALSE(in.GetButtonDown("Jump"));  // key repeat is not a new press
  EXPECT_TRUE(in.GetButton("Jump"));
}

}  // namespace
}  // namespace lurk
