// Network reachability as the platform reports it. On desktop a non-loopback interface that is
// up counts as a local area network; --offline forces "not reachable" so every no-network path
// of the game can be tried. Safe from any thread.
#pragma once

#include <cstdint>

namespace lurk {

enum class NetworkReachability : std::uint8_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

class Reachability {
 public:
  // Current reachability (interfaces are re-read at most once a second).
  static NetworkReachability Current();
  // Forces NotReachable while on, and makes Http refuse every request.
  static void SetOffline(bool offline);
  static bool IsOffline();
  // Answers `value` instead of reading the interfaces (tests); ClearOverride goes back to them.
  // SetOffline still wins over an override.
  static void SetOverride(NetworkReachability value);
  static void ClearOverride();
};

}  // namespace lurk
