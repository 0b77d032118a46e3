// Small device services behind SDL: opening an address in the browser or mail client, the
// device's facts for feedback mails (model, memory, graphics), the display's size, density and
// orientation, and one short vibration (haptics or gamepad rumble where present).
#pragma once

#include <cstdint>
#include <string>

namespace lurk {

enum class DeviceOrientation : std::uint8_t {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

enum class RuntimePlatform : std::uint8_t { Android, IPhone, Desktop };

class DeviceServices {
 public:
  // Opens the address; false with `error` when the platform refuses.
  static bool OpenUrl(const std::string& url, std::string& error);

  static RuntimePlatform Platform();
  static std::string DeviceModel();
  static int SystemMemoryMB();
  // Filled in by the renderer once it has a context; "n/a" / 0 before.
  static void SetGraphics(std::string name, std::string vendor, std::string version, int memoryMB);
  static std::string GraphicsDeviceName();
  static std::string GraphicsDeviceVendor();
  static std::string GraphicsDeviceVersion();
  static int GraphicsMemoryMB();

  // The display size in pixels and its density; headless runs answer the window default
  // (540 × 960) and 160 dpi.
  static void ScreenSize(int& width, int& height);
  static float Dpi();
  static DeviceOrientation Orientation();

  // One short vibration; false (with a log line) when the device cannot vibrate.
  static bool Vibrate();

  // Tests and headless runs may set what the display reports (0 = ask SDL).
  static void OverrideDisplay(int width, int height, float dpi);
};

}  // namespace lurk
