// The HTTP exchange the analytics pipeline and the remote settings use: one blocking request on
// the calling worker thread (Http::Send: no proxy, no signals, capped bodies, stall watchdog).
// Tests and benchmarks can put their own function in its place.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/platform/Http.h"

namespace lurk {

using BackendSendFn = std::function<HttpResponse(const HttpRequest&)>;

// Sends `request` and waits for the answer. Never throws.
HttpResponse BackendSend(const HttpRequest& request);

// The moment after which the backend's transfers are given up: set when the game quits, so a
// request in flight cannot hold the quit for its whole time-out. Any thread may read it.
class BackendDeadline {
 public:
  void SetIn(double seconds);
  bool Passed() const;
  // Seconds until the deadline; a very large number while none is set.
  double SecondsLeft() const;

 private:
  std::atomic<std::int64_t> atNs_{std::numeric_limits<std::int64_t>::max()};
};

// As BackendSend, but abandoned (HttpError::Aborted) once `deadline` passes, in flight or not.
HttpResponse BackendSendUntil(const HttpRequest& request, const BackendDeadline& deadline);
// Wraps a send function so that it is not called once `deadline` has passed.
BackendSendFn BackendSendBefore(BackendSendFn send, const BackendDeadline& deadline);

}  // namespace lurk
