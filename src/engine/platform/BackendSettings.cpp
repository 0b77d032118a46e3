/*
 * Gathers the backend's URLs and key from a JSON file and the command line, and checks and takes
 * apart such URLs. LoadFile returns a filled struct, and ApplyCommandLine called on it afterwards
 * overwrites the fields whose flags appear. Both store texts as they come, so validity is a
 * separate question for BackendIsHttpUrl. SplitUrl is the shared parser beneath the URL functions:
 * it finds the parts but does not judge their characters.
 */
#include "engine/platform/BackendSettings.h"

#include "engine/platform/BoundedRead.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"

namespace lurk {

namespace {

struct UrlParts {
  std::string_view scheme;
  std::string_view host;  // with brackets for IPv6
  std::string_view port;
  std::string_view rest;  // path, query, fragment
};

// The prefix must already be in lower case, because just the text is lowered before comparing. The
// cast keeps bytes above 0x7f from reaching tolower as negative values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The parts are views into url, whose characters must outlive them. After the scheme, "h:8443/v1"
// gives host "h", port "8443" and rest "/v1". A missing port stays empty, but a colon with nothing
// behind it is refused. On false, out may be partly filled.
bool SplitUrl(std::string_view url, UrlParts& out) {
  std::size_t afterScheme = 0;
  if (StartsWithNoCase(url, "https://")) {
    out.scheme = url.substr(0, 5);
    afterScheme = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    out.scheme = url.substr(0, 4);
    afterScheme = 7;
  } else {
    return false;
  }
  std::string_view rest = url.substr(afterScheme);
  const std::size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  out.rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  if (authority.empty()) return false;
  // An IPv6 literal holds colons itself, so the port is looked for after the closing bracket:
  // "[::1]:80" gives host "[::1]" and port "80".
  if (authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    out.host = authority.substr(0, close + 1);
    std::string_view tail = authority.substr(close + 1);
    if (!tail.empty()) {
      if (tail.front() != ':') return false;
      out.port = tail.substr(1);
      if (out.port.empty()) return false;
    }
  } else {
    const std::size_t colon = authority.find(':');
    out.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      out.port = authority.substr(colon + 1);
      if (out.port.empty()) return false;
    }
  }
  return true;
}

}  // namespace

bool BackendIsHttpUrl(std::string_view url) {
  if (url.size() > 2048) return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Refuses blanks, control characters and non-ASCII bytes anywhere in the URL, path and query
    // included.
    if (u <= 0x20 || u >= 0x7f) return false;
  }
  UrlParts parts;
  if (!SplitUrl(url, parts)) return false;
  if (parts.host.empty()) return false;
  if (parts.host.front() == '[') {
    // The shortest literal let through is "[::]", four characters with its brackets.
    if (parts.host.size() < 4) return false;
    for (const char c : parts.host.substr(1, parts.host.size() - 2)) {
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
    }
  } else {
    if (parts.host.front() == '.' || parts.host.front() == '-') return false;
    for (const char c : parts.host) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    }
  }
  if (!parts.port.empty()) {
    // Five digits make at most 99999, so the sum below cannot overflow an int before the range
    // check.
    if (parts.port.size() > 5) return false;
    int port = 0;
    for (const char c : parts.port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return false;
  }
  return true;
}

// Validation comes first because SplitUrl alone would accept a host or port containing "@"; with
// it, user names and passwords cannot reach the result.
std::string BackendRedactUrl(std::string_view url) {
  UrlParts parts;
  if (!BackendIsHttpUrl(url) || !SplitUrl(url, parts)) return "(invalid URL)";
  std::string out(parts.scheme);
  out += "://";
  out += parts.host;
  if (!parts.port.empty()) {
    out += ':';
    out += parts.port;
  }
  return out;
}

// With nothing or a lone "/" after the host, "/batch" is added without doubling the slash. A path
// such as "/v1", or a query alone, leaves the URL as it is, and so does text that cannot be split.
std::string BackendBatchUrl(std::string_view analyticsUrl) {
  UrlParts parts;
  if (!SplitUrl(analyticsUrl, parts)) return std::string(analyticsUrl);
  if (parts.rest.empty() || parts.rest == "/") {
    std::string out(analyticsUrl);
    if (!out.empty() && out.back() == '/') out.pop_back();
    return out + "/batch";
  }
  return std::string(analyticsUrl);
}

BackendSettings BackendSettings::LoadFile(const std::string& folder) {
  BackendSettings settings;
  const std::string path = folder + "/" + FileName;
  std::string body;
  const BoundedReadStatus status = ReadBoundedFile(path, 64 * 1024, body);
  if (status == BoundedReadStatus::Missing) return settings;
  if (status != BoundedReadStatus::Ok) {
    Log::Warningf("[Backend] {} {}; ignored", FileName, BoundedReadReason(status, 64 * 1024));
    return settings;
  }
  // The last argument turns parse exceptions off, so malformed JSON comes back as a discarded
  // value, tested next.
  const auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warningf("[Backend] {} is not a JSON object; ignored", FileName);
    return settings;
  }
  // A missing key or a value of the wrong type leaves the field empty, so one bad entry does not
  // cost the others.
  auto read = [&](const char* key, std::string& into) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) {
      into = it->get<std::string>();
    } else {
      Log::Warningf("[Backend] {}: \"{}\" is not a text; ignored", FileName, key);
    }
  };
  read("analyticsUrl", settings.analyticsUrl);
  read("analyticsKey", settings.analyticsKey);
  read("remoteConfigUrl", settings.remoteConfigUrl);
  return settings;
}

// When a flag is repeated, the later value wins. On failure, values from flags handled before the
// faulty one have already been stored.
bool BackendSettings::ApplyCommandLine(const std::vector<std::string_view>& args, std::string& error) {
  struct Flag {
    std::string_view name;
    std::string* into;
  };
  const Flag flags[] = {{"--analytics-url", &analyticsUrl},
                        {"--analytics-key", &analyticsKey},
                        {"--remote-config-url", &remoteConfigUrl}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    for (const Flag& flag : flags) {
      const std::string_view arg = args[i];
      if (arg == flag.name) {
        if (i + 1 >= args.size()) {
          error = std::string(flag.name) + " needs a value";
          return false;
        }
        *flag.into = std::string(args[++i]);
      } else if (arg.size() > flag.name.size() && arg.substr(0, flag.name.size()) == flag.name &&
                 arg[flag.name.size()] == '=') {
        *flag.into = std::string(arg.substr(flag.name.size() + 1));
      }
    }
  }
  return true;
}

}  // namespace lurk
