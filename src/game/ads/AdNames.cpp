/*
 * Turns ad types and events into text for log lines. The returned pointers refer to string
 * literals, so callers never free them and may keep them.
 */
#include "game/ads/AdEvent.h"
#include "game/ads/AdType.h"

namespace lurk {

const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::Interstitial: return "Interstitial";
    case AdType::VideoReward: return "VideoReward";
    case AdType::Banner: return "Banner";
  }
  // Reached only by a value outside the enum, such as a cast integer. With no default case,
  // compilers can warn about an unhandled enumerator.
  return "Unknown";
}

const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::Fail: return "Fail";
    case AdEvent::Load: return "Load";
    case AdEvent::Offer: return "Offer";
    case AdEvent::Show: return "Show";
    case AdEvent::Success: return "Success";
    case AdEvent::Click: return "Click";
    case AdEvent::Close: return "Close";
    case AdEvent::Cancel: return "Cancel";
    case AdEvent::NotInternet: return "NotInternet";
    case AdEvent::NotAvailable: return "NotAvailable";
    case AdEvent::NotTimeToShow: return "NotTimeToShow";
  }
  return "Unknown";
}

}  // namespace lurk
