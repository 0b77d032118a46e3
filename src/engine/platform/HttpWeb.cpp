// Requests in the browser build. Http::Start goes through the browser's fetch and answers
// between frames; Http::Send (the backend's rounds, which run between frames when there are no
// threads) is a synchronous request: it holds the frame until the answer or the browser's own
// time-out. The browser adds what it must (CORS: the server has to allow this page's origin) and
// refuses what it must (a User-Agent of our own, a connect time-out apart from the total one).
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Http.h"
#include "engine/platform/Reachability.h"

// Answers the status (0 when nothing arrived) and a malloc'd body the caller frees.
EM_JS(char*, lurk_http_send_sync,
      (const char* method, const char* url, const char* headers, const char* body, int bodyBytes, int* status,
       int* bodyLength),
      {
        HEAP32[status >> 2] = 0;
        HEAP32[bodyLength >> 2] = 0;
        try {
          var xhr = new XMLHttpRequest();
          xhr.open(UTF8ToString(method), UTF8ToString(url), false);
          var lines = UTF8ToString(headers).split('\n');
          for (var i = 0; i < lines.length; ++i) {
            var at = lines[i].indexOf(':');
            if (at > 0) xhr.setRequestHeader(lines[i].slice(0, at), lines[i].slice(at + 1).trim());
          }
          xhr.send(bodyBytes > 0 ? HEAPU8.slice(body, body + bodyBytes) : null);
          HEAP32[status >> 2] = xhr.status;
          var text = xhr.responseText || "";
          var size = lengthBytesUTF8(text);
          var out = _malloc(size + 1);
          stringToUTF8(text, out, size + 1);
          HEAP32[bodyLength >> 2] = size;
          return out;
        } catch (e) {
          return 0;
        }
      });

namespace lurk {
namespace {

std::string HeaderLines(const HttpRequest& request) {
  std::string lines;
  for (const auto& [name, value] : request.headers) lines += name + ": " + value + "\n";
  return lines;
}

bool Refused(const HttpRequest& request, HttpResponse& response) {
  if (Reachability::IsOffline()) {
    response.error = HttpError::Offline;
    response.errorText = "no network connection (offline)";
    return true;
  }
  if (!Http::IsHttpUrl(request.url)) {
    response.error = HttpError::BadUrl;
    response.errorText = "only http:// and https:// URLs are fetched";
    return true;
  }
  return false;
}

}  // namespace

HttpResponse Http::Send(const HttpRequest& request, const ProgressFn& progress) {
  HttpResponse response;
  if (Refused(request, response)) return response;
  const std::string headers = HeaderLines(request);
  int status = 0;
  int length = 0;
  char* body = lurk_http_send_sync(request.method == HttpMethod::Post ? "POST" : "GET", request.url.c_str(),
                                   headers.c_str(), request.body.data(),
                                   static_cast<int>(request.body.size()), &status, &length);
  if (body == nullptr || status == 0) {
    std::free(body);
    response.error = HttpError::Connect;
    response.errorText = "no answer (network error, or the server does not allow this page's origin)";
    return response;
  }
  response.statusCode = status;
  if (static_cast<std::size_t>(length) > request.maxBodyBytes) {
    response.error = HttpError::TooLarge;
    response.errorText = "answer larger than allowed";
  } else {
    response.body.assign(body, static_cast<std::size_t>(length));
  }
  std::free(body);
  if (progress) (void)progress(response.body.size(), response.body.size());
  return response;
}

// The fetch outlives an operation dropped mid-flight: the link tells its callbacks it is gone.
struct HttpWebLink {
  HttpOperation* op = nullptr;
  MainThreadPoster poster;
  Http::DoneFn done;
  std::weak_ptr<HttpOperation> weak;
  bool decodePicture = false;
  std::size_t maxBodyBytes = 0;
};

struct HttpOperation::Worker {
  HttpWebLink* link = nullptr;  // while the transfer runs for this operation
  std::string method;
  std::string body;
  std::vector<std::string> headerStore;
  std::vector<const char*> headers;
};

namespace {

using Link = HttpWebLink;

constexpr const char* kNoAnswer =
    "no answer (network error, or the server does not allow this page's origin)";

}  // namespace

// Friend access for the callbacks below, which are not members.
struct HttpWebAccess {
  static void Progress(HttpOperation& op, std::size_t received, std::size_t expected) {
    op.received_.store(received, std::memory_order_relaxed);
    op.expected_.store(expected, std::memory_order_relaxed);
  }
  static bool AbortAsked(const HttpOperation& op) { return op.abort_.load(std::memory_order_relaxed); }
  static void Done(HttpOperation& op, HttpResponse response, Link& link) {
    op.received_.store(response.body.size(), std::memory_order_relaxed);
    if (link.done) {
      auto answer = std::make_shared<HttpResponse>(response);
      link.poster.Post([weak = link.weak, done = link.done, answer] {
        if (auto alive = weak.lock()) done(*answer);
      });
    }
    op.response_ = std::move(response);
    if (op.worker_) op.worker_->link = nullptr;
    link.op = nullptr;
    op.done_.store(true, std::memory_order_release);
  }
};

namespace {

// Builds the answer of a finished transfer for an operation still waiting for it.
void Answer(Link& link, emscripten_fetch_t* fetch, HttpError error, const char* errorText) {
  HttpResponse response;
  response.statusCode = error == HttpError::None ? fetch->status : 0;
  response.error = error;
  if (error != HttpError::None) response.errorText = errorText;
  if (error == HttpError::None && fetch->data != nullptr) {
    if (static_cast<std::size_t>(fetch->numBytes) > link.maxBodyBytes) {
      response.error = HttpError::TooLarge;
      response.errorText = "answer larger than allowed";
      response.statusCode = 0;
    } else {
      response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
  }
  if (link.decodePicture && response.Ok()) {
    response.picture = Resources::DecodeTexture(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                                response.body.size(), response.pictureError);
  }
  HttpWebAccess::Done(*link.op, std::move(response), link);
}

// The transfer is over (answer, error or time-out). Closing a fetch still in flight would not stop
// the browser's request, so fetches are only ever closed here.
void Finish(emscripten_fetch_t* fetch, HttpError error) {
  auto* link = static_cast<Link*>(fetch->userData);
  if (link->op != nullptr) Answer(*link, fetch, error, kNoAnswer);
  fetch->__attributes.onerror = nullptr;  // a time-out leaves the state short of done: no second call
  emscripten_fetch_close(fetch);
  delete link;
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, HttpError::None); }
// An HTTP error status arrives here too: that is an answer like any other.
void OnError(emscripten_fetch_t* fetch) {
  Finish(fetch, fetch->status == 0 ? HttpError::Connect : HttpError::None);
}

void OnProgress(emscripten_fetch_t* fetch) {
  auto* link = static_cast<Link*>(fetch->userData);
  if (link->op == nullptr) return;
  const auto total = static_cast<std::size_t>(fetch->totalBytes);
  HttpWebAccess::Progress(*link->op, static_cast<std::size_t>(fetch->dataOffset + fetch->numBytes), total);
  // Either ends the operation now; the transfer itself runs out and is closed in Finish.
  if (HttpWebAccess::AbortAsked(*link->op)) {
    HttpResponse response;
    response.error = HttpError::Aborted;
    response.errorText = "aborted";
    HttpWebAccess::Done(*link->op, std::move(response), *link);
  } else if (total > link->maxBodyBytes) {
    HttpResponse response;
    response.error = HttpError::TooLarge;
    response.errorText = "answer larger than allowed";
    HttpWebAccess::Done(*link->op, std::move(response), *link);
  }
}

}  // namespace

HttpOperation::~HttpOperation() {
  // A transfer still running answers no one when it ends.
  if (worker_ && worker_->link != nullptr) worker_->link->op = nullptr;
}

float HttpOperation::Progress() const {
  if (IsDone()) return 1.0f;
  const std::size_t expected = expected_.load(std::memory_order_relaxed);
  if (expected == 0) return 0.0f;
  const double p =
      static_cast<double>(received_.load(std::memory_order_relaxed)) / static_cast<double>(expected);
  return static_cast<float>(p < 1.0 ? p : 1.0);
}

std::shared_ptr<HttpOperation> Http::Start(HttpRequest request) { return Start(std::move(request), {}, {}); }

std::shared_ptr<HttpOperation> Http::Start(HttpRequest request, const MainThreadPoster& poster, DoneFn done) {
  std::shared_ptr<HttpOperation> op(new HttpOperation());
  op->worker_ = std::make_unique<HttpOperation::Worker>();
  HttpResponse refused;
  if (Refused(request, refused)) {
    Link link;
    link.poster = poster;
    link.done = std::move(done);
    link.weak = op;
    HttpWebAccess::Done(*op, std::move(refused), link);
    return op;
  }
  HttpOperation::Worker& w = *op->worker_;
  auto* link = new Link{op.get(), poster, std::move(done), op, request.decodePicture, request.maxBodyBytes};
  w.link = link;
  w.method = request.method == HttpMethod::Post ? "POST" : "GET";
  w.body = std::move(request.body);
  for (const auto& [name, value] : request.headers) {
    w.headerStore.push_back(name);
    w.headerStore.push_back(value);
  }
  for (const std::string& h : w.headerStore) w.headers.push_back(h.c_str());
  w.headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, w.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = link;
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.onprogress = OnProgress;
  attr.requestHeaders = w.headers.data();
  if (request.totalTimeoutSeconds > 0)
    attr.timeoutMSecs = static_cast<unsigned>(request.totalTimeoutSeconds * 1000.0);
  if (request.method == HttpMethod::Post) {
    attr.requestData = w.body.data();
    attr.requestDataSize = w.body.size();
  }
  // The fetch (and its link) lives on until its last callback, whatever happens to the operation.
  (void)emscripten_fetch(&attr, request.url.c_str());
  return op;
}

}  // namespace lurk

#endif
