#include "engine/audio/AudioAssets.h"

#include "engine/platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace lurk {

namespace fs = std::filesystem;

std::optional<std::vector<std::string>> AudioAssets::ListFolder(std::string_view folder) {
  if (!Resources::IsValidId(folder)) return std::nullopt;
  const std::vector<std::string>& extensions = Resources::Extensions(ResourceKind::AudioClip);
  bool found = false;
  std::set<std::string> names;
  std::error_code ec;
  for (const std::string& root : Resources::Roots()) {
    const fs::path dir = fs::path(root) / std::string(folder);
    if (!fs::is_directory(dir, ec)) continue;
    found = true;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string ext = it->path().extension().string();
      if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
      const std::string id = std::string(folder) + "/" + it->path().stem().string();
      if (Resources::IsValidId(id)) names.insert(id);
    }
  }
  if (!found) return std::nullopt;
  return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace lurk
