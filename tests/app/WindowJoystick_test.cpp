// The window version played with a mouse: SDL mouse events pushed into the window loop (on SDL's
// offscreen driver) drag the joystick, whose images show under the pointer, and walk the
// impostor; after the window is resized the interface fills the new size and a press still lands
// where the pointer is.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "app/MainScene.h"
#include "app/StageRun.h"
#include "engine/app/AppLoop.h"
#include "engine/app/World.h"
#include "engine/input/SdlInput.h"
#include "engine/input/TouchInput.h"
#include "engine/object/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/ui/JoystickView.h"

namespace lurk {
namespace {

TEST(WindowScaleTest, WindowPointsBecomePixelsFromTheBottom) {
  struct Case {
    glm::vec2 point, window, pixels, expected;
  } cases[] = {
      {{100, 200}, {540, 960}, {540, 960}, {100, 760}},     // plain display
      {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},  // high density: two pixels a point
      {{0, 0}, {540, 960}, {1080, 1920}, {0, 1920}},        // top-left corner
      {{270, 480}, {540, 960}, {810, 1440}, {405, 720}},    // 1.5 pixels a point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowPointToScreen(c.point, c.window, c.pixels), c.expected)
        << c.point.x << "," << c.point.y << " in " << c.window.x << "x" << c.window.y;
  }
}

void PushMouse(Uint32 type, SDL_Window* window, int x, int y) {
  SDL_Event e{};
  e.type = type;
  const Uint32 id = SDL_GetWindowID(window);
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// What the scripted mouse saw, frame by frame, in the window's loop.
struct Observed {
  bool played = false;
  float walked = 0.0f;  // impostor's travel to the right during the first drag
  float speedWhileDragging = 0.0f;
  float anchorAlphaWhileDragging = 0.0f, pointAlphaWhileDragging = 0.0f;
  glm::vec2 anchorAt{0.0f}, pointAt{0.0f};  // joystick images on screen during the first drag
  float anchorAlphaAfterRelease = 1.0f;
  float speedAfterRelease = 1.0f;
  glm::vec2 touchSizeAfterResize{0.0f}, canvasSizeAfterResize{0.0f}, drawableAfterResize{0.0f};
  glm::vec2 anchorAfterResize{0.0f};
};

TEST(WindowJoystickTest, MouseDragsInTheWindowWalkTheImpostorAndTheJoystickFollowsAResize) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Settings::Main().DeleteAll();
  DataManager::Reset();
  World world;
  BuildMainScene(world);
  AttachStageRun(world, "Stage_3", "");

  AppLoopOptions options;
  options.window.width = 270;
  options.window.height = 480;
  options.window.hidden = true;
  options.frames = 60 * 40;
  AppLoop loop(options);
  TouchInput& touch = TouchInput::Of(world);
  loop.AddEventHandler([&touch](const SDL_Event& event) { FeedSdlEvent(touch, event); });

  Observed seen;
  int step = 0;
  int playFrames = 0;
  glm::vec3 start(0.0f);
  world.AddSystem(FramePhase::EndOfFrame, [&](World& w) {
    SDL_Window* window = loop.window().Handle();
    if (window == nullptr) return;
    auto* player = w.scene().FindObjectOfType<PlayerController>(true);
    auto* view = w.scene().FindObjectOfType<JoystickView>(true);
    UISystem& ui = UISystem::For(w);
    if (GameStateManager::CurrentState() != GameState::Play || player == nullptr || view == nullptr) {
      if (step > 0) w.RequestQuit();  // the stage ended under the test: fail below
      return;
    }
    seen.played = true;
    ++playFrames;
    if (playFrames < 20) return;  // settled into play
    ++step;
    if (step == 1) {
      start = player->transform()->position();
      PushMouse(SDL_MOUSEBUTTONDOWN, window, 135, 360);
    } else if (step <= 11) {
      PushMouse(SDL_MOUSEMOTION, window, 135 + 6 * (step - 1), 360);  // 60 points to the right
    } else if (step == 40) {
      seen.walked = player->transform()->position().x - start.x;
      seen.speedWhileDragging = InputManager::Speed();
      seen.anchorAlphaWhileDragging = view->anchorImage->color.a;
      seen.pointAlphaWhileDragging = view->pointImage->color.a;
      seen.anchorAt = ui.ScreenCenter(*view->anchorImage->rectTransform());
      seen.pointAt = ui.ScreenCenter(*view->pointImage->rectTransform());
      PushMouse(SDL_MOUSEBUTTONUP, window, 195, 360);
    } else if (step == 45) {
      seen.anchorAlphaAfterRelease = view->anchorImage->color.a;
      seen.speedAfterRelease = InputManager::Speed();
      SDL_SetWindowSize(window, 360, 640);
    } else if (step == 50) {
      seen.touchSizeAfterResize = touch.screenSize;
      seen.drawableAfterResize = glm::vec2(loop.window().DrawableWidth(), loop.window().DrawableHeight());
      for (const Canvas* c : ui.canvases()) {
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay && c->gameObject()->name == "Canvas") {
          seen.canvasSizeAfterResize = c->GetComponent<RectTransform>()->sizeDelta * c->scaleFactor;
        }
      }
      PushMouse(SDL_MOUSEBUTTONDOWN, window, 180, 400);
    } else if (step <= 60) {
      PushMouse(SDL_MOUSEMOTION, window, 180 - 6 * (step - 50), 400);
    } else if (step == 65) {
      seen.anchorAfterResize = ui.ScreenCenter(*view->anchorImage->rectTransform());
      PushMouse(SDL_MOUSEBUTTONUP, window, 120, 400);
      w.RequestQuit();
    }
  });
  const AppLoopResult result = loop.Run(world);
  ASSERT_EQ(result.exitCode, 0);
  ASSERT_TRUE(seen.played) << "the stage never reached play";
  ASSERT_GE(step, 65) << "the stage left play before the drags were done";

  EXPECT_EQ(seen.speedWhileDragging, 1.0f);
  EXPECT_GT(seen.walked, 1.0f) << "dragging right walks the impostor right";
  EXPECT_GT(seen.anchorAlphaWhileDragging, 0.0f);
  EXPECT_GT(seen.pointAlphaWhileDragging, 0.0f);
  // Window 270 × 480 drawn in as many pixels: the ring under the press, the knob to its right.
  EXPECT_NEAR(seen.anchorAt.x, 135.0f, 2.0f);
  EXPECT_NEAR(seen.anchorAt.y, 480.0f - 360.0f, 2.0f);
  EXPECT_GT(seen.pointAt.x, seen.anchorAt.x + 10.0f);
  EXPECT_EQ(seen.anchorAlphaAfterRelease, 0.0f);
  EXPECT_EQ(seen.speedAfterRelease, 0.0f);

  EXPECT_EQ(seen.drawableAfterResize, glm::vec2(360, 640));
  EXPECT_EQ(seen.touchSizeAfterResize, glm::vec2(360, 640));
  EXPECT_NEAR(seen.canvasSizeAfterResize.x, 360.0f, 1.0f) << "the interface re-lays itself over the new size";
  EXPECT_NEAR(seen.canvasSizeAfterResize.y, 640.0f, 1.0f);
  EXPECT_NEAR(seen.anchorAfterResize.x, 180.0f, 2.0f);
  EXPECT_NEAR(seen.anchorAfterResize.y, 640.0f - 400.0f, 2.0f);
}

}  // namespace
}  // namespace lurk
