#include "engine/platform/BackendTransport.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <string>

#include "engine/platform/BackendSettings.h"

namespace lurk {

namespace {

struct Transfer {
  const HttpRequest* request = nullptr;
  HttpResponse* response = nullptr;
  bool tooLarge = false;
  std::size_t lastBytes = 0;
  std::chrono::steady_clock::time_point lastProgress;
  bool stalled = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->response->body.size() + n > t->request->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->response->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* t = static_cast<Transfer*>(user);
  if (t->request->stallTimeoutSeconds <= 0.0) return 0;
  const auto now = std::chrono::steady_clock::now();
  const auto bytes = static_cast<std::size_t>(dlnow + ulnow);
  if (bytes != t->lastBytes) {
    t->lastBytes = bytes;
    t->lastProgress = now;
    return 0;
  }
  if (std::chrono::duration<double>(now - t->lastProgress).count() > t->request->stallTimeoutSeconds) {
    t->stalled = true;
    return 1;
  }
  return 0;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpResponse BackendSend(const HttpRequest& request) {
  HttpResponse response;
  if (!BackendIsHttpUrl(request.url)) {
    response.error = HttpError::BadUrl;
    response.errorText = "not an http(s) URL";
    return response;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.error = HttpError::Transfer;
    response.errorText = "curl_easy_init failed";
    return response;
  }
  Transfer t;
  t.request = &request;
  t.response = &response;
  t.lastProgress = std::chrono::steady_clock::now();

  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip for POST bodies

  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000.0));
  if (request.totalTimeoutSeconds > 0.0) {
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutSeconds * 1000.0));
  }
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == HttpMethod::Post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  char* contentType = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
  if (contentType != nullptr) response.contentType = contentType;
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  response.statusCode = static_cast<int>(status);
  if (code == CURLE_OK) return response;
  response.body.clear();
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = HttpError::TooLarge;
  } else if (t.stalled) {
    response.error = HttpError::Stalled;
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response.error = HttpError::Timeout;
  } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST) {
    response.error = HttpError::Connect;
  } else if (code == CURLE_TOO_MANY_REDIRECTS) {
    response.error = HttpError::TooManyRedirects;
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    response.error = HttpError::Aborted;
  } else {
    response.error = HttpError::Transfer;
  }
  response.errorText = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
  return response;
}

}  // namespace lurk
