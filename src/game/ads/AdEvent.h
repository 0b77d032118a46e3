// What an advertising request answers its caller, and the statuses the ad network reports.
// Only Success grants a reward or lets a flow continue.
#pragma once

#include <cstdint>

namespace lurk {

enum class AdEvent : std::int32_t {
  Fail = -1,
  Load = 0,
  Offer = 1,
  Show = 2,
  Success = 3,
  Click = 4,
  Close = 5,
  Cancel = 6,
  NotInternet = 7,
  NotAvailable = 8,
  NotTimeToShow = 9,
};

const char* AdEventName(AdEvent event);

}  // namespace lurk
