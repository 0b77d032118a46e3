// Outcome codes of the backend steps: dependency check, initialisation and remote fetch.
#pragma once

#include <cstdint>

namespace lurk {

enum class BackendStatus : std::int32_t {
  UnAvailable = 0,
  Checking = 1,
  Available = 2,
  Initialing = 3,
  Initialized = 4,
  Getting = 5,
  Completed = 6,
  Faulted = 7,
  Canceled = 8,
  TimeOut = 9,
  NoInternet = 10,
  UnkownError = 11,
};

const char* BackendStatusName(BackendStatus status);

}  // namespace lurk
