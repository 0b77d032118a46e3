// The HTTP exchange the analytics pipeline and the remote settings use: one blocking request on
// the calling worker thread (Http::Send: no proxy, no signals, capped bodies, stall watchdog).
// Tests and benchmarks can put their own function in its place.
#pragma once

#include <functional>

#include "engine/platform/Http.h"

namespace lurk {

using BackendSendFn = std::function<HttpResponse(const HttpRequest&)>;

// Sends `request` and waits for the answer. Never throws.
HttpResponse BackendSend(const HttpRequest& request);

}  // namespace lurk
