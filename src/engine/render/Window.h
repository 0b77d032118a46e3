// The game window: an SDL2 window with an OpenGL ES 3.0 context (what phones run). Portrait
// 540×960 by default, resizable. Only the windowed run creates one; headless runs have none.
#pragma once

#include <string>

struct SDL_Window;

namespace lurk {

struct WindowOptions {
  std::string title = "Lurk";
  int width = 540;
  int height = 960;
  bool hidden = false;  // for tests that need a real context without showing anything
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window and its context; false (with a logged reason) when the platform has no
  // display or no GL ES 3.0.
  bool Open(const WindowOptions& options);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // Vertical sync on (1) or off (0); the game asks for off and paces itself.
  void SetSwapInterval(int interval);
  void Present();
  // Desktop fullscreen on and off (F11).
  void ToggleFullscreen();

  int DrawableWidth() const;
  int DrawableHeight() const;
  SDL_Window* Handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int swapInterval_ = -1;
};

}  // namespace lurk
