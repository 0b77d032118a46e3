/*
 * Answers whether a network is reachable by asking three sources in order: the offline switch, a
 * forced override, then a cached reading of the platform. The two switches are atomics read
 * without a lock, while the reading and its time stamp share one mutex, so threads that ask
 * together share one reading. The setters leave the cache alone, so once an override is cleared, a
 * reading under a second old can still be served.
 */
#include "engine/platform/Reachability.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include <atomic>
#include <chrono>
#include <mutex>

namespace lurk {
namespace {

std::atomic<bool> gOffline{false};
// Holds an enum value as an int; -1 means no override, which cannot clash because the enum starts
// at 0.
std::atomic<int> gOverride{-1};

struct Cache {
  std::mutex mutex;
  std::chrono::steady_clock::time_point readAt{};
  bool valid = false;
  NetworkReachability value = NetworkReachability::NotReachable;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

#if defined(__EMSCRIPTEN__)
// A browser tells only whether it believes it is online; it does not say over what.
NetworkReachability ReadInterfaces() {
  const int online = EM_ASM_INT({ return (typeof navigator != 'object' || navigator.onLine) ? 1 : 0; });
  return online != 0 ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
#else
NetworkReachability ReadInterfaces() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* it = list; it != nullptr && !up; it = it->ifa_next) {
    // An interface can be listed without an address, and reading its family would then follow a
    // null pointer.
    if (it->ifa_addr == nullptr) continue;
    const int family = it->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = it->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
#endif

}  // namespace

NetworkReachability Reachability::Current() {
  if (gOffline.load()) return NetworkReachability::NotReachable;
  const int forced = gOverride.load();
  if (forced >= 0) return static_cast<NetworkReachability>(forced);
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  const auto now = std::chrono::steady_clock::now();
  // The steady clock ignores changes of the wall clock. A reading 999 ms old is reused, one of
  // 1000 ms is taken again.
  if (!cache.valid || now - cache.readAt >= std::chrono::seconds(1)) {
    cache.value = ReadInterfaces();
    cache.readAt = now;
    cache.valid = true;
  }
  return cache.value;
}

void Reachability::SetOffline(bool offline) { gOffline.store(offline); }
bool Reachability::IsOffline() { return gOffline.load(); }
void Reachability::SetOverride(NetworkReachability value) { gOverride.store(static_cast<int>(value)); }
void Reachability::ClearOverride() { gOverride.store(-1); }

}  // namespace lurk
