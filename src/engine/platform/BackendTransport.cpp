/*
 * Sends HTTP requests so that failures come back as responses and a shared deadline can cut them
 * short. BackendSendUntil limits the request's time-outs to the time left and also polls the
 * deadline during the transfer, while BackendSendBefore just checks it before calling another send
 * function.
 */
#include "engine/platform/BackendTransport.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace lurk {

HttpResponse BackendSend(const HttpRequest& request) {
  try {
    return Http::Send(request);
  } catch (const std::exception& e) {
    HttpResponse response;
    response.error = HttpError::Transfer;
    response.errorText = e.what();
    return response;
  }
}

namespace {
// The steady clock keeps the deadline unaffected by changes to the system time.
std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

HttpResponse Abandoned() {
  HttpResponse response;
  response.error = HttpError::Aborted;
  response.errorText = "given up: the game is quitting";
  return response;
}
}  // namespace

void BackendDeadline::SetIn(double seconds) {
  atNs_.store(NowNs() + static_cast<std::int64_t>(std::max(seconds, 0.0) * 1e9), std::memory_order_release);
}

bool BackendDeadline::Passed() const { return NowNs() >= atNs_.load(std::memory_order_acquire); }

double BackendDeadline::SecondsLeft() const {
  const std::int64_t at = atNs_.load(std::memory_order_acquire);
  // The maximum is the "not set" mark; it is answered apart so that callers get a plain huge
  // number.
  if (at == std::numeric_limits<std::int64_t>::max()) return 1e12;
  return static_cast<double>(at - NowNs()) / 1e9;
}

HttpResponse BackendSendUntil(const HttpRequest& request, const BackendDeadline& deadline) {
  const double left = deadline.SecondsLeft();
  if (left <= 0.0) return Abandoned();
  // A request started close to the deadline gets no more time than is left.
  HttpRequest bounded = request;
  // With 2 seconds left, a time-out of 10 becomes 2 and one of 1 stays 1; zero or less also
  // becomes 2.
  const auto cap = [left](double& seconds) { seconds = seconds > 0.0 ? std::min(seconds, left) : left; };
  // With no deadline set, left is 1e12 and the request keeps its own time-outs.
  if (left < 1e9) {
    cap(bounded.connectTimeoutSeconds);
    cap(bounded.totalTimeoutSeconds);
  }
  try {
    HttpResponse response =
        Http::Send(bounded, [&deadline](std::size_t, std::size_t) { return !deadline.Passed(); });
    if (response.error == HttpError::Aborted) return Abandoned();
    return response;
  } catch (const std::exception& e) {
    HttpResponse response;
    response.error = HttpError::Transfer;
    response.errorText = e.what();
    return response;
  }
}

// The wrapper keeps a reference to the deadline, which must outlive it.
BackendSendFn BackendSendBefore(BackendSendFn send, const BackendDeadline& deadline) {
  return [send = std::move(send), &deadline](const HttpRequest& request) {
    if (deadline.Passed()) return Abandoned();
    return send(request);
  };
}

}  // namespace lurk
