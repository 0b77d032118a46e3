// Where the analytics collector and the remote settings live, and the collector's api key.
// Read from <data>/backend.json ({"analyticsUrl", "analyticsKey", "remoteConfigUrl"}) and then
// overridden by --analytics-url, --analytics-key and --remote-config-url. Nothing is built in:
// empty means "not configured". The key is a secret: it is sent to the collector and never logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lurk {

struct BackendSettings {
  static constexpr const char* FileName = "backend.json";

  std::string analyticsUrl;
  std::string analyticsKey;
  std::string remoteConfigUrl;

  // <folder>/backend.json; a missing file gives empty settings, a broken one a warning too.
  static BackendSettings LoadFile(const std::string& folder);
  // Applies the three flags ("--flag VALUE" or "--flag=VALUE") found in args; other arguments
  // are left alone. False with `error` set when a flag has no value.
  bool ApplyCommandLine(const std::vector<std::string_view>& args, std::string& error);
};

// A well-formed http:// or https:// URL: a host of letters, digits, dots and dashes (or an
// [IPv6] literal), an optional port 1..65535, an optional path; no credentials, blanks or
// control characters.
bool BackendIsHttpUrl(std::string_view url);
// "scheme://host:port" of a URL, for log lines (no path, query or anything secret).
std::string BackendRedactUrl(std::string_view url);
// The collector's batch endpoint: the URL itself when it names a path, else URL + "/batch".
std::string BackendBatchUrl(std::string_view analyticsUrl);

}  // namespace lurk
