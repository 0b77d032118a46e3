// The window the rendering benchmarks draw into: 540 x 960 unless asked otherwise, hidden, on SDL's offscreen
// driver unless SDL_VIDEODRIVER names another (a real GL context without a display).
#pragma once

namespace lurk {
class Window;
}

namespace lurk::bench {

// False when no GL context could be made.
bool OpenBenchWindow(Window& window, int width = 540, int height = 960);

}  // namespace lurk::bench
