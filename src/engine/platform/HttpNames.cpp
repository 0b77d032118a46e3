// The parts of Http that every build shares, whatever carries the requests (libcurl natively,
// the browser's fetch in the web build).
#include <cctype>

#include "engine/platform/Http.h"

namespace lurk {

const char* HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "none";
    case HttpError::Offline: return "offline";
    case HttpError::BadUrl: return "bad URL";
    case HttpError::Connect: return "cannot connect";
    case HttpError::Timeout: return "timed out";
    case HttpError::Stalled: return "stalled";
    case HttpError::TooLarge: return "too large";
    case HttpError::TooManyRedirects: return "too many redirects";
    case HttpError::Aborted: return "aborted";
    case HttpError::Transfer: return "transfer failed";
  }
  return "?";
}

bool Http::IsHttpUrl(std::string_view url) {
  auto startsWithCi = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  std::size_t rest = 0;
  if (startsWithCi("http://")) {
    rest = 7;
  } else if (startsWithCi("https://")) {
    rest = 8;
  } else {
    return false;
  }
  if (url.size() <= rest || url[rest] == '/') return false;
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;  // no spaces or control bytes
  }
  return true;
}

}  // namespace lurk
