/*
 * Owns an SDL window and its OpenGL ES 3.0 context. Open creates both and makes the context
 * current; Close releases them and resets the state, so Open can be called again. Without a
 * window, the other methods do nothing or report a size of 0.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace lurk {

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options) {
  if (window_ != nullptr) return true;
  if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Errorf("[Window] Cannot start video: {}", SDL_GetError());
    return false;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  // With high DPI allowed, the drawable can have more pixels than the requested size, hence the
  // separate drawable queries.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (window_ == nullptr) {
    Log::Errorf("[Window] Cannot open a window: {}", SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    Log::Errorf("[Window] No OpenGL ES 3.0 context: {}", SDL_GetError());
    // Destroys the window too; otherwise the next Open would return true early with no context.
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  Log::Infof("[Window] {}x{} OpenGL ES 3.0 window", options.width, options.height);
  return true;
}

void Window::Close() {
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // Forgets the interval, since a new context needs it set again.
  swapInterval_ = -1;
}

void Window::SetSwapInterval(int interval) {
  if (window_ == nullptr || interval == swapInterval_) return;
  // Stored even if SDL refuses, so repeating the same request neither retries nor logs again.
  swapInterval_ = interval;
  if (SDL_GL_SetSwapInterval(interval) != 0) Log::Debugf("[Window] Swap interval {} refused", interval);
}

void Window::Present() {
  if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

void Window::ToggleFullscreen() {
  if (window_ == nullptr) return;
  // The desktop flag includes the plain fullscreen bit, so either mode counts as full and toggles
  // back to windowed.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warningf("[Window] Fullscreen refused: {}", SDL_GetError());
  }
}

int Window::DrawableWidth() const {
  int w = 0;
  int h = 0;
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::DrawableHeight() const {
  int w = 0;
  int h = 0;
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

}  // namespace lurk
