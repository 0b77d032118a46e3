// HTTP requests over libcurl. Http::Send is synchronous and may be called from any worker
// thread (analytics batches, remote settings). Http::Start runs one request on a worker thread
// and lets the main thread poll its progress each frame and abort it; that is how the game's
// download routines wait across frames. Bodies are capped, redirects limited, and a stall
// watchdog aborts a body that stops arriving. No proxy is used and signals are never raised.
// Only http:// and https:// are spoken, redirects included. The callback form of Start answers
// on the main thread through a MainThreadPoster, and only while its handle is held.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/Resources.h"

namespace lurk {

enum class HttpMethod : std::uint8_t { Get, Post };

enum class HttpError : std::uint8_t {
  None = 0,
  Offline,   // Reachability::SetOffline(true) is in force
  BadUrl,    // not an http:// or https:// URL
  Connect,   // could not resolve or connect
  Timeout,   // connect or total time-out
  Stalled,   // no body bytes for stallTimeoutSeconds
  TooLarge,  // body over maxBodyBytes
  TooManyRedirects,
  Aborted,   // HttpOperation::Abort
  Transfer,  // any other transfer failure
};

const char* HttpErrorName(HttpError error);

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // e.g. {"Content-Type", "application/json"}
  std::string body;                                          // sent with POST
  double connectTimeoutSeconds = 10.0;
  double totalTimeoutSeconds = 0.0;  // 0 = no limit on the whole transfer
  double stallTimeoutSeconds = 0.0;  // 0 = no watchdog; otherwise abort when no byte arrives for this long
  std::size_t maxBodyBytes = 16u * 1024u * 1024u;
  int maxRedirects = 5;
  // Decode a 2xx body as a picture on the worker (PNG, JPEG, ...): see HttpResponse::picture.
  bool decodePicture = false;
};

struct HttpResponse {
  int statusCode = 0;  // 0 when no response arrived
  std::string body;
  std::string contentType;
  HttpError error = HttpError::None;
  std::string errorText;  // readable reason; empty on success
  // With decodePicture: the decoded picture, or nullptr with the reason in pictureError.
  std::shared_ptr<TextureData> picture;
  std::string pictureError;

  // A response arrived and no transfer error happened (any status code).
  bool Received() const { return error == HttpError::None && statusCode != 0; }
  // Received with a 2xx status.
  bool Ok() const { return Received() && statusCode >= 200 && statusCode < 300; }
};

// One request running on a worker thread. Poll from the main thread; the worker never touches
// game state. Dropping the last handle aborts the request and waits for the worker.
class HttpOperation {
 public:
  ~HttpOperation();
  HttpOperation(const HttpOperation&) = delete;
  HttpOperation& operator=(const HttpOperation&) = delete;

  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // Download progress 0..1 (0 while the length is unknown; 1 when done).
  float Progress() const;
  std::size_t BytesReceived() const { return received_.load(std::memory_order_relaxed); }
  void Abort() { abort_.store(true, std::memory_order_relaxed); }
  // The response; valid once IsDone().
  const HttpResponse& Response() const { return response_; }

 private:
  friend class Http;
  friend struct HttpWebAccess;  // the browser build's fetch callbacks
  HttpOperation() = default;
  std::atomic<bool> done_{false};
  std::atomic<bool> abort_{false};
  std::atomic<std::size_t> received_{0};
  std::atomic<std::size_t> expected_{0};
  HttpResponse response_;
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

class Http {
 public:
  // Called on the transferring thread with (bytes received, expected total or 0); answer false
  // to abort.
  using ProgressFn = std::function<bool(std::size_t received, std::size_t expected)>;

  static HttpResponse Send(const HttpRequest& request, const ProgressFn& progress = {});
  [[nodiscard]] static std::shared_ptr<HttpOperation> Start(HttpRequest request);
  // As Start, and calls `done` on the main thread once finished, unless the handle was dropped
  // (which aborts the request) before the answer ran.
  using DoneFn = std::function<void(const HttpResponse&)>;
  [[nodiscard]] static std::shared_ptr<HttpOperation> Start(HttpRequest request,
                                                            const MainThreadPoster& poster, DoneFn done);
  // True for an absolute http:// or https:// URL with a host.
  static bool IsHttpUrl(std::string_view url);
};

}  // namespace lurk
