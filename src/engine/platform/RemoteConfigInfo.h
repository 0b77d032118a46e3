// What the remote settings know about their last fetch: when the values in use were fetched,
// how the last attempt ended and, when fetching is throttled, until when.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/BackendTaskState.h"

namespace lurk {

enum class RemoteConfigLastFetchStatus : std::uint8_t { Success = 0, Failure = 1, Pending = 2 };

// Why the last fetch failed: Throttled (too many fetches in the last hour), Error (no server
// configured, network or server failure, a body that is not a JSON object of settings) or
// Invalid (no reason known).
enum class RemoteConfigFetchFailureReason : std::uint8_t { Invalid = 0, Throttled = 1, Error = 2 };

struct RemoteConfigInfo {
  std::int64_t fetchTimeMs = 0;  // Unix ms of the values in use; 0 = never fetched
  RemoteConfigLastFetchStatus lastFetchStatus = RemoteConfigLastFetchStatus::Pending;
  RemoteConfigFetchFailureReason lastFetchFailureReason = RemoteConfigFetchFailureReason::Invalid;
  std::int64_t throttledEndTimeMs = 0;
};

struct RemoteConfigFetchResult {
  BackendTaskState state = BackendTaskState::Completed;
  RemoteConfigInfo info;
  std::string error;          // readable reason of a failure, for logs
  bool unconfigured = false;  // no address to fetch from: nothing failed, the defaults apply
};

}  // namespace lurk
