// Native requests over libcurl (the browser build has HttpWeb.cpp instead).
#if !defined(__EMSCRIPTEN__)
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/platform/Reachability.h"

namespace lurk {
namespace {

using Clock = std::chrono::steady_clock;

// libcurl's global setup has to finish before a handle is used, and Send may run on several
// threads at once; call_once makes concurrent first callers wait for the one initialisation.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State of one Send call, living on its stack and reached by both curl callbacks through their
// user pointer. The flags record why a callback stopped the transfer, which curl's result code
// alone would not tell.
struct Transfer {
  const HttpRequest* request = nullptr;
  const Http::ProgressFn* progress = nullptr;
  std::string body;
  bool tooLarge = false;
  bool stalled = false;
  bool aborted = false;
  // Starting at -1, which no real byte count equals, makes the first progress call count as
  // movement and start the stall clock there.
  curl_off_t lastDown = -1;
  curl_off_t lastUp = -1;
  Clock::time_point lastChange = Clock::now();
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // A server may declare no length, so the cap is enforced on the gathered bytes too. It is
  // inclusive: with a cap of 100 and 90 bytes held, a chunk of 10 is kept and one of 11 ends the
  // transfer.
  if (t->body.size() + n > t->request->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* t = static_cast<Transfer*>(user);
  const auto now = Clock::now();
  // Movement in either direction restarts the clock, so a slow upload is no stall. With a limit of
  // 10 s, counts unchanged since second 4 stop the transfer at the first call from second 14 on.
  if (dlnow != t->lastDown || ulnow != t->lastUp) {
    t->lastDown = dlnow;
    t->lastUp = ulnow;
    t->lastChange = now;
  } else if (t->request->stallTimeoutSeconds > 0 &&
             std::chrono::duration<double>(now - t->lastChange).count() >= t->request->stallTimeoutSeconds) {
    t->stalled = true;
    return 1;
  }
  // Refuses early on the declared length, before the body has arrived in full; the length is 0
  // while unknown.
  if (dltotal > 0 && static_cast<std::uint64_t>(dltotal) > t->request->maxBodyBytes) {
    t->tooLarge = true;
    return 1;
  }
  if (t->progress && *t->progress &&
      !(*t->progress)(static_cast<std::size_t>(std::max<curl_off_t>(dlnow, 0)),
                      static_cast<std::size_t>(std::max<curl_off_t>(dltotal, 0)))) {
    t->aborted = true;
    return 1;
  }
  return 0;
}

// Rounds to the nearest millisecond: 2.5 gives 2500. Zero or a negative gives 0, which curl takes
// as no limit for the total time but as its own default for connecting.
long Millis(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0L; }

}  // namespace

HttpResponse Http::Send(const HttpRequest& request, const ProgressFn& progress) {
  HttpResponse response;
  if (Reachability::IsOffline()) {
    response.error = HttpError::Offline;
    response.errorText = "no network connection (offline)";
    return response;
  }
  if (!IsHttpUrl(request.url)) {
    response.error = HttpError::BadUrl;
    response.errorText = "only http:// and https:// URLs are fetched";
    return response;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.error = HttpError::Transfer;
    response.errorText = "cannot create a transfer";
    return response;
  }
  Transfer t;
  t.request = &request;
  t.progress = &progress;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) {
    headers = curl_slist_append(headers, fmt::format("{}: {}", name, value).c_str());
  }

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
  // curl reads -1 as unlimited, so negatives are clamped to 0. With following off, a 3xx answer
  // comes back as an ordinary response.
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(request.maxRedirects, 0)));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(request.totalTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Lurk/" LURK_VERSION);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == HttpMethod::Post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer and does not copy the body, so the request has to outlive the
    // perform call. The explicit size lets the body hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  char* contentType = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
  // The string belongs to the handle, so it is copied before cleanup.
  if (contentType) response.contentType = contentType;
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);

  // Any HTTP status counts as success here, 404 included; Ok() tells them apart. After a failure
  // statusCode stays 0 and a partial body is dropped.
  if (code == CURLE_OK) {
    response.statusCode = static_cast<int>(status);
    response.body = std::move(t.body);
    return response;
  }
  // Our own flags are tested before curl's code, which for a stop by a callback is only a write
  // error or an abort and would end up as Transfer.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = HttpError::TooLarge;
    response.errorText = fmt::format("the body is larger than {} bytes", request.maxBodyBytes);
  } else if (t.stalled) {
    response.error = HttpError::Stalled;
    response.errorText = fmt::format("no data for {:.1f} s", request.stallTimeoutSeconds);
  } else if (t.aborted) {
    response.error = HttpError::Aborted;
    response.errorText = "aborted";
  } else {
    switch (code) {
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT: response.error = HttpError::BadUrl; break;
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT: response.error = HttpError::Connect; break;
      case CURLE_OPERATION_TIMEDOUT: response.error = HttpError::Timeout; break;
      case CURLE_TOO_MANY_REDIRECTS: response.error = HttpError::TooManyRedirects; break;
      default: response.error = HttpError::Transfer; break;
    }
    response.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  }
  return response;
}

struct HttpOperation::Worker {
  std::thread thread;
};

// Blocks until the worker ends: a running transfer sees the abort flag only at its next progress
// call, and a picture decode runs to its end. A thread cannot join itself, so on the worker it is
// detached; destroying a joinable std::thread would terminate the program.
HttpOperation::~HttpOperation() {
  Abort();
  if (worker_ && worker_->thread.joinable()) {
    if (worker_->thread.get_id() == std::this_thread::get_id()) {
      worker_->thread.detach();
    } else {
      worker_->thread.join();
    }
  }
}

float HttpOperation::Progress() const {
  if (IsDone()) return 1.0f;
  const std::size_t expected = expected_.load(std::memory_order_relaxed);
  if (expected == 0) return 0.0f;
  // 300 of 1200 bytes gives 0.25. The two counters are loaded separately and may come from
  // different progress calls, so the ratio is capped at 1.
  const double p =
      static_cast<double>(received_.load(std::memory_order_relaxed)) / static_cast<double>(expected);
  return static_cast<float>(std::min(p, 1.0));
}

std::shared_ptr<HttpOperation> Http::Start(HttpRequest request) { return Start(std::move(request), {}, {}); }

std::shared_ptr<HttpOperation> Http::Start(HttpRequest request, const MainThreadPoster& poster, DoneFn done) {
  std::shared_ptr<HttpOperation> op(new HttpOperation());
  op->worker_ = std::make_unique<HttpOperation::Worker>();
  // The thread gets no owning pointer, since that would keep the operation alive after the caller
  // let go, and the abort on drop would not happen.
  std::weak_ptr<HttpOperation> weak = op;
  HttpOperation* self = op.get();  // alive until the destructor has joined this thread
  op->worker_->thread =
      std::thread([self, weak, poster, done = std::move(done), request = std::move(request)]() mutable {
        HttpResponse response = Send(request, [self](std::size_t received, std::size_t expected) {
          self->received_.store(received, std::memory_order_relaxed);
          self->expected_.store(expected, std::memory_order_relaxed);
          return !self->abort_.load(std::memory_order_relaxed);
        });
        if (request.decodePicture && response.Ok()) {
          response.picture =
              Resources::DecodeTexture(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                       response.body.size(), response.pictureError);
        }
        self->received_.store(response.body.size(), std::memory_order_relaxed);
        std::shared_ptr<HttpResponse> answer = done ? std::make_shared<HttpResponse>(response) : nullptr;
        // Written before done_ is stored with release order, so a thread that sees IsDone() also
        // sees the full response.
        self->response_ = std::move(response);
        if (done) {
          poster.Post([weak, done = std::move(done), answer] {
            // A dropped handle means the caller is gone: no answer.
            if (auto alive = weak.lock()) done(*answer);
          });
        }
        // Done only once the answer is queued: a caller that sees IsDone() gets it in the next frame.
        self->done_.store(true, std::memory_order_release);
      });
  return op;
}

}  // namespace lurk

#endif
