/*
 * Opens a hidden window after starting SDL's video subsystem; the driver hint is set before that
 * start, which is when SDL reads it.
 */
#include "support/BenchWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/render/Window.h"

namespace lurk::bench {

bool OpenBenchWindow(Window& window, int width, int height) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  return window.Open(options);
}

}  // namespace lurk::bench
