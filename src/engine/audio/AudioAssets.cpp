/*
 * Builds a sorted, duplicate-free list of the clips directly inside one folder by merging that
 * folder across the resource roots, then settles which file each id stands for. A first pass over
 * the disk gathers ids and file names per root; a second works on those names alone. The id-only
 * listing is the same result with the paths dropped.
 */
#include "engine/audio/AudioAssets.h"

#include "engine/platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace lurk {

namespace fs = std::filesystem;

std::optional<std::vector<AudioAssets::File>> AudioAssets::ListFolderFiles(std::string_view folder) {
  if (!Resources::IsValidId(folder)) return std::nullopt;
  const std::vector<std::string>& extensions = Resources::Extensions(ResourceKind::AudioClip);
  bool found = false;
  // Being a set, this merges an id found in several roots and gives the result its sorted order.
  std::set<std::string> ids;
  // Per root, in search order: the root and the names of the regular files in its folder.
  std::vector<std::pair<std::string, std::set<std::string>>> listed;
  std::error_code ec;
  for (const std::string& root : Resources::Roots()) {
    const fs::path dir = fs::path(root) / std::string(folder);
    if (!fs::is_directory(dir, ec)) continue;
    found = true;
    std::set<std::string>& names = listed.emplace_back(root, std::set<std::string>{}).second;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // Recorded before the extension filter, because the second pass also accepts a bare name
      // without extension.
      names.insert(it->path().filename().string());
      const std::string ext = it->path().extension().string();
      if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
      const std::string id = std::string(folder) + "/" + it->path().stem().string();
      if (Resources::IsValidId(id)) ids.insert(id);
    }
  }
  // A folder that exists but holds no clips gives an empty list, not nullopt.
  if (!found) return std::nullopt;
  std::vector<File> files;
  files.reserve(ids.size());
  for (const std::string& id : ids) {
    // For folder "Sounds" and id "Sounds/sfx_click", 7 characters are skipped, leaving
    // "sfx_click".
    const std::string stem = id.substr(folder.size() + 1);
    // As Resources resolves an id: the first root with it, each extension in turn, then the bare name.
    for (const auto& entry : listed) {
      const std::string& root = entry.first;
      const std::set<std::string>& names = entry.second;
      auto pick = std::find_if(extensions.begin(), extensions.end(),
                               [&](const std::string& ext) { return names.count(stem + ext) != 0; });
      // Root order outranks extension order: an .ogg in the first root beats a .wav in the second.
      if (pick != extensions.end()) {
        files.push_back({id, root + "/" + id + *pick});
        break;
      }
      if (names.count(stem) != 0) {
        files.push_back({id, root + "/" + id});
        break;
      }
    }
  }
  return files;
}

std::optional<std::vector<std::string>> AudioAssets::ListFolder(std::string_view folder) {
  auto files = ListFolderFiles(folder);
  if (!files) return std::nullopt;
  std::vector<std::string> ids;
  ids.reserve(files->size());
  for (File& f : *files) ids.push_back(std::move(f.id));
  return ids;
}

}  // namespace lurk
