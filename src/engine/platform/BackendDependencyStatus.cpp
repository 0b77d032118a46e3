/*
 * Maps a dependency-check result to fixed text for display or logs; a value outside the
 * enumeration leaves the switch and reads as "UnavailableOther".
 */
#include "engine/platform/BackendDependencyStatus.h"

namespace lurk {

const char* BackendDependencyStatusName(BackendDependencyStatus status) {
  switch (status) {
    case BackendDependencyStatus::Available: return "Available";
    case BackendDependencyStatus::UnavailableStorage: return "UnavailableStorage";
    case BackendDependencyStatus::UnavailableEndpoint: return "UnavailableEndpoint";
    case BackendDependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

}  // namespace lurk
