/*
 * Translates SDL mouse and touch events into pointer down, move and up calls on the UI system.
 * ToDrawable first converts each position, since SDL counts y from the top and may report window
 * units that differ from drawable pixels.
 */
#include "engine/ui/SdlPointerInput.h"

#include <SDL.h>

#include "engine/ui/UISystem.h"

namespace lurk {

namespace {
// Shared by the three mouse cases, so a press, its moves and its release carry one id.
constexpr int kMousePointer = -1;

// Window coordinates (y down) → drawable pixels (y up).
glm::vec2 ToDrawable(Uint32 windowId, float x, float y, bool normalized) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) window = SDL_GL_GetCurrentWindow();
  // Sizes of 1 keep the scale at 1 when no window is found.
  int ww = 1, wh = 1, dw = 1, dh = 1;
  if (window != nullptr) {
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
  }
  // SDL gives finger positions as fractions of the window, so they are first scaled to window
  // units.
  if (normalized) {
    x *= static_cast<float>(ww);
    y *= static_cast<float>(wh);
  }
  const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
  // In an 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 1100).
  return {x * sx, static_cast<float>(dh) - y * sy};
}
}  // namespace

void SdlPointerInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also send mouse events made from touches. They are dropped here because the finger
      // cases already report the same touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      mouseDown_ = true;
      ui_->PointerDown(kMousePointer, ToDrawable(e.button.windowID, static_cast<float>(e.button.x),
                                                 static_cast<float>(e.button.y), false));
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      mouseDown_ = false;
      ui_->PointerUp(kMousePointer, ToDrawable(e.button.windowID, static_cast<float>(e.button.x),
                                               static_cast<float>(e.button.y), false));
      return;
    case SDL_MOUSEMOTION:
      // Moves count only while the left button is held, so hovering sends nothing.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      ui_->PointerMove(kMousePointer, ToDrawable(e.motion.windowID, static_cast<float>(e.motion.x),
                                                 static_cast<float>(e.motion.y), false));
      return;
    case SDL_FINGERDOWN:
      ui_->PointerDown(static_cast<int>(e.tfinger.fingerId), ToDrawable(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true));
      return;
    case SDL_FINGERMOTION:
      ui_->PointerMove(static_cast<int>(e.tfinger.fingerId), ToDrawable(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true));
      return;
    case SDL_FINGERUP:
      ui_->PointerUp(static_cast<int>(e.tfinger.fingerId), ToDrawable(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true));
      return;
    default:
      return;
  }
}

}  // namespace lurk
