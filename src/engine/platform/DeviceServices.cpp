/*
 * Answers questions about the device through SDL, with fixed fallbacks when SDL cannot tell.
 * Graphics details are not queried here: SetGraphics stores them and the getters hand them back,
 * under one mutex. Display size and density can be overridden, and the override is looked at
 * before SDL is asked. Display queries first check that SDL's video subsystem is running, so they
 * also answer in runs without a window.
 */
#include "engine/platform/DeviceServices.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

#include "engine/log/Log.h"

namespace lurk {

namespace {
std::mutex gMutex;
std::string gGpuName = "n/a";
std::string gGpuVendor = "n/a";
std::string gGpuVersion = "n/a";
int gGpuMemory = 0;
// Zero means no override.
int gOverrideW = 0, gOverrideH = 0;
float gOverrideDpi = 0.0f;

bool VideoUp() { return (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0; }
}  // namespace

bool DeviceServices::OpenUrl(const std::string& url, std::string& error) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

// Platforms other than Android and iOS, the browser included, count as Desktop.
RuntimePlatform DeviceServices::Platform() {
  const char* p = SDL_GetPlatform();
  if (std::strcmp(p, "Android") == 0) return RuntimePlatform::Android;
  if (std::strcmp(p, "iOS") == 0) return RuntimePlatform::IPhone;
  return RuntimePlatform::Desktop;
}

std::string DeviceServices::DeviceModel() { return std::string(SDL_GetPlatform()) + " PC"; }
int DeviceServices::SystemMemoryMB() { return SDL_GetSystemRAM(); }

// The four values change under one lock, but each getter locks separately, so two getter calls
// around an update may mix old and new details.
void DeviceServices::SetGraphics(std::string name, std::string vendor, std::string version, int memoryMB) {
  std::lock_guard lock(gMutex);
  gGpuName = std::move(name);
  gGpuVendor = std::move(vendor);
  gGpuVersion = std::move(version);
  gGpuMemory = memoryMB;
}
// Returns a copy made under the lock; a reference would let the caller read the string while
// SetGraphics replaces it.
std::string DeviceServices::GraphicsDeviceName() {
  std::lock_guard lock(gMutex);
  return gGpuName;
}
std::string DeviceServices::GraphicsDeviceVendor() {
  std::lock_guard lock(gMutex);
  return gGpuVendor;
}
std::string DeviceServices::GraphicsDeviceVersion() {
  std::lock_guard lock(gMutex);
  return gGpuVersion;
}
int DeviceServices::GraphicsMemoryMB() {
  std::lock_guard lock(gMutex);
  return gGpuMemory;
}

void DeviceServices::OverrideDisplay(int width, int height, float dpi) {
  gOverrideW = width;
  gOverrideH = height;
  gOverrideDpi = dpi;
}

// The size override counts when both sides are positive, so 1080 by 0 is ignored.
void DeviceServices::ScreenSize(int& width, int& height) {
  if (gOverrideW > 0 && gOverrideH > 0) {
    width = gOverrideW;
    height = gOverrideH;
    return;
  }
  // This portrait size stands when video is not running or the calling thread has no current GL
  // window.
  width = 540;
  height = 960;
  if (!VideoUp()) return;
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) {
    // The drawable size is in pixels and can exceed the window size on high-density displays.
    SDL_GL_GetDrawableSize(w, &width, &height);
  }
}

// The density override works independently of the size override. Without it, the first display's
// diagonal DPI is used if SDL reports a positive one, else 160.
float DeviceServices::Dpi() {
  if (gOverrideDpi > 0) return gOverrideDpi;
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (VideoUp() && SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0) return ddpi;
  return 160.0f;
}

DeviceOrientation DeviceServices::Orientation() {
  if (!VideoUp()) return DeviceOrientation::Unknown;
  switch (SDL_GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_LANDSCAPE: return DeviceOrientation::LandscapeLeft;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return DeviceOrientation::LandscapeRight;
    case SDL_ORIENTATION_PORTRAIT: return DeviceOrientation::Portrait;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: return DeviceOrientation::PortraitUpsideDown;
    default: return DeviceOrientation::Unknown;
  }
}

// Tries the first haptic device, then the game controllers in index order, and returns true at the
// first one that accepts the request. The SDL subsystems are started on demand, so callers need
// not have done so.
bool DeviceServices::Vibrate() {
  if ((SDL_WasInit(SDL_INIT_HAPTIC) & SDL_INIT_HAPTIC) == 0) SDL_InitSubSystem(SDL_INIT_HAPTIC);
  if (SDL_NumHaptics() > 0) {
    if (SDL_Haptic* h = SDL_HapticOpen(0)) {
      bool ok = SDL_HapticRumbleInit(h) == 0 && SDL_HapticRumblePlay(h, 0.75f, 200) == 0;
      SDL_HapticClose(h);
      if (ok) return true;
    }
  }
  if ((SDL_WasInit(SDL_INIT_GAMECONTROLLER) & SDL_INIT_GAMECONTROLLER) == 0)
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // Joysticks without a controller mapping are passed over, since they cannot be opened through
    // this interface.
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
      const bool ok = SDL_GameControllerRumble(c, 0xC000, 0xC000, 200) == 0;
      SDL_GameControllerClose(c);
      if (ok) return true;
    }
  }
  Log::Info("[Device] Vibrate: no vibration on this device");
  return false;
}

}  // namespace lurk
