/*
 * Maps each backend outcome to fixed text spelled like its enumerator; BackendStartup appends it
 * to the "DoFetchRemoteData_" event name, so changing a string here renames a logged event.
 */
#include "game/analytics/BackendStatus.h"

namespace lurk {

const char* BackendStatusName(BackendStatus status) {
  switch (status) {
    case BackendStatus::UnAvailable: return "UnAvailable";
    case BackendStatus::Checking: return "Checking";
    case BackendStatus::Available: return "Available";
    case BackendStatus::Initialing: return "Initialing";
    case BackendStatus::Initialized: return "Initialized";
    case BackendStatus::Getting: return "Getting";
    case BackendStatus::Completed: return "Completed";
    case BackendStatus::Faulted: return "Faulted";
    case BackendStatus::Canceled: return "Canceled";
    case BackendStatus::TimeOut: return "TimeOut";
    case BackendStatus::NoInternet: return "NoInternet";
    case BackendStatus::UnkownError: return "UnkownError";
  }
  // Reached only by a value outside the enumeration, such as 12 cast to BackendStatus, which still
  // yields printable text.
  return "UnkownError";
}

}  // namespace lurk
