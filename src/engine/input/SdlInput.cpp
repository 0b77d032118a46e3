/*
 * Translates SDL events into calls on TouchInput, which queues them until its next Process pass.
 * Mouse positions go through FromTop, which reads the window's sizes, scales to pixels and flips
 * y; touch positions are fractions and need only the pixel size. Both paths refresh
 * input.screenSize on the way, so conversions follow the window's current size.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/input/TouchInput.h"

namespace lurk {

namespace {

// The event's window in pixels (what the game draws and lays out in) and in SDL's window
// coordinates (what mouse events count in; smaller on high-density displays). Keeps the pixel
// size in the input layer for later conversions.
struct WindowSizes {
  glm::vec2 points;
  glm::vec2 pixels;
};
WindowSizes SizesOf(TouchInput& input, Uint32 windowID) {
  // If the window is not found or reports no size, the last known pixel size serves for both,
  // which gives a scale of 1.
  WindowSizes sizes{input.screenSize, input.screenSize};
  if (SDL_Window* window = SDL_GetWindowFromID(windowID)) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    // Without a usable pixel size, one window coordinate is taken as one pixel.
    if (pw <= 0 || ph <= 0) {
      pw = w;
      ph = h;
    }
    if (w > 0 && h > 0) {
      sizes.points = glm::vec2(static_cast<float>(w), static_cast<float>(h));
      sizes.pixels = glm::vec2(static_cast<float>(pw), static_cast<float>(ph));
      input.screenSize = sizes.pixels;
    }
  }
  return sizes;
}

glm::vec2 FromTop(TouchInput& input, Uint32 windowID, int x, int y) {
  const WindowSizes sizes = SizesOf(input, windowID);
  return WindowPointToScreen(glm::vec2(static_cast<float>(x), static_cast<float>(y)), sizes.points,
                             sizes.pixels);
}

// Returns false for a key the game does not read and leaves `out` unset, so callers must test the
// result before using it.
bool KeyOf(SDL_Keycode code, InputKey& out) {
  switch (code) {
    case SDLK_ESCAPE: out = InputKey::Escape; return true;
    case SDLK_AC_BACK: out = InputKey::AndroidBack; return true;
    case SDLK_SPACE: out = InputKey::Space; return true;
    case SDLK_RETURN: out = InputKey::Return; return true;
    case SDLK_TAB: out = InputKey::Tab; return true;
    case SDLK_BACKSPACE: out = InputKey::Backspace; return true;
    case SDLK_LEFT: out = InputKey::Left; return true;
    case SDLK_RIGHT: out = InputKey::Right; return true;
    case SDLK_UP: out = InputKey::Up; return true;
    case SDLK_DOWN: out = InputKey::Down; return true;
    case SDLK_w: out = InputKey::W; return true;
    case SDLK_a: out = InputKey::A; return true;
    case SDLK_s: out = InputKey::S; return true;
    case SDLK_d: out = InputKey::D; return true;
    default: return false;
  }
}

}  // namespace

// For a 400x300 window drawn into 800x600 pixels, the point (100, 50) becomes x = 200 and y = 600
// - 100 = 500. A window size of zero gives a scale of 1 on that axis.
glm::vec2 WindowPointToScreen(glm::vec2 point, glm::vec2 windowSize, glm::vec2 pixelSize) {
  const glm::vec2 scale(windowSize.x > 0 ? pixelSize.x / windowSize.x : 1.0f,
                        windowSize.y > 0 ? pixelSize.y / windowSize.y : 1.0f);
  return {point.x * scale.x, pixelSize.y - point.y * scale.y};
}

void FeedSdlEvent(TouchInput& input, const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      input.BeginFinger(Finger::kMouseFinger,
                        FromTop(input, event.button.windowID, event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only while the left button is held, so a hovering mouse is not a finger.
      if (event.motion.which == SDL_TOUCH_MOUSEID || (event.motion.state & SDL_BUTTON_LMASK) == 0) break;
      input.MoveFinger(Finger::kMouseFinger,
                       FromTop(input, event.motion.windowID, event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // The same filter as for the press, so releasing another button does not lift the mouse
      // finger.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      input.EndFinger(Finger::kMouseFinger,
                      FromTop(input, event.button.windowID, event.button.x, event.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions are fractions of the window, y from the top.
      const glm::vec2 size = SizesOf(input, event.tfinger.windowID).pixels;
      // A touch at y = 0.25 from the top of a 960-pixel window lands at 0.75 * 960 = 720 from the
      // bottom.
      const glm::vec2 pos(event.tfinger.x * size.x, (1.0f - event.tfinger.y) * size.y);
      // Never the mouse's index, whatever id the device gives the touch.
      const std::int64_t index =
          event.tfinger.fingerId < 0 ? event.tfinger.fingerId - 1 : event.tfinger.fingerId;
      // Negative ids have moved down by one, so -1 became -2 and -2 became -3: they miss the
      // mouse's -1 and stay distinct from each other.
      if (event.type == SDL_FINGERDOWN)
        input.BeginFinger(index, pos);
      else if (event.type == SDL_FINGERMOTION)
        input.MoveFinger(index, pos);
      else
        input.EndFinger(index, pos);
      break;
    }
    case SDL_KEYDOWN: {
      InputKey key;
      // Auto-repeat is dropped, so holding a key queues one press. `key` is read only after KeyOf
      // has set it.
      if (event.key.repeat == 0 && KeyOf(event.key.keysym.sym, key)) input.PressKey(key);
      break;
    }
    case SDL_KEYUP: {
      InputKey key;
      // A release needs no check for an earlier press: Process reports a key as lifted only if it
      // was held.
      if (KeyOf(event.key.keysym.sym, key)) input.ReleaseKey(key);
      break;
    }
    case SDL_WINDOWEVENT:
      // The event gives window coordinates; the game counts in pixels.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.data1 > 0 &&
          event.window.data2 > 0) {
        const glm::vec2 points(static_cast<float>(event.window.data1),
                               static_cast<float>(event.window.data2));
        // Window coordinates are stored first as a fallback; SizesOf then replaces them with the
        // real pixel size when the window can be found and measured.
        input.screenSize = points;
        if (SDL_GetWindowFromID(event.window.windowID) != nullptr) SizesOf(input, event.window.windowID);
      }
      break;
    default: break;
  }
}

}  // namespace lurk
