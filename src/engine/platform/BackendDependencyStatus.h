// Whether the analytics and remote-settings service can run: its event folder is writable and
// every configured endpoint is a well-formed http(s) URL.
#pragma once

#include <cstdint>

namespace lurk {

enum class BackendDependencyStatus : std::uint8_t {
  Available = 0,
  UnavailableStorage = 1,   // the analytics folder cannot be written
  UnavailableEndpoint = 2,  // a configured URL is not a well-formed http(s) URL
  UnavailableOther = 3,     // no check has finished yet, or it failed for another reason
};

const char* BackendDependencyStatusName(BackendDependencyStatus status);

}  // namespace lurk
