/*
 * Cuts a name out of a path or URL, and builds an id from that name by turning separators into
 * underscores.
 */
#include "game/data/FileUtils.h"

#include <utility>

namespace lurk {

namespace {
std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}
// The search resumes behind each match in the untouched source, so inserted text is not scanned
// again. An empty `from` would never advance.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  std::size_t done = 0;
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, done)) {
    out.append(s, done, at - done);
    out.append(to);
    done = at + from.size();
  }
  out.append(s, done);
  s = std::move(out);
}
}  // namespace

std::string FileUtils::GetNameByPath(std::string_view pathOrUrl) {
  if (pathOrUrl.empty()) return {};
  const auto slash = pathOrUrl.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? pathOrUrl : pathOrUrl.substr(slash + 1);
  // The first dot ends the name: "Song v1.2.mp3" gives "Song v1", and no dot gives an empty name.
  const auto dot = last.find('.');
  if (dot == std::string_view::npos) return {};
  return Trim(last.substr(0, dot));
}

std::string FileUtils::GetIdByPath(std::string_view pathOrUrl) {
  std::string id = GetNameByPath(pathOrUrl);
  // The longest pattern goes first; otherwise "My Song - Live" would become "My_Song___Live".
  ReplaceAll(id, " - ", "_");
  ReplaceAll(id, "-", "_");
  ReplaceAll(id, " ", "_");
  return Trim(id);
}

}  // namespace lurk
