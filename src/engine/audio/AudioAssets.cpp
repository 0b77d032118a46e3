#include "engine/audio/AudioAssets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace lurk {

namespace fs = std::filesystem;

namespace {

std::mutex gRootsMutex;
std::vector<std::string> gTestRoots;

constexpr const char* kExtensions[] = {".wav", ".ogg"};

std::string ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

bool AudioAssets::IsValidId(std::string_view id) {
  if (id.empty() || id.front() == '/' || id.find('\\') != std::string_view::npos ||
      id.find(':') != std::string_view::npos || id.find('\0') != std::string_view::npos)
    return false;
  // No path segment may be "..".
  std::size_t start = 0;
  while (start <= id.size()) {
    const std::size_t end = std::min(id.find('/', start), id.size());
    if (id.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::vector<std::string> AudioAssets::Roots() {
  {
    std::lock_guard lock(gRootsMutex);
    if (!gTestRoots.empty()) return gTestRoots;
  }
  std::vector<std::string> roots;
  auto add = [&](std::string root) {
    if (!root.empty() && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(std::move(root));
  };
  if (const char* build = std::getenv("LURK_BUILD_ASSETS_DIR")) add(build);
  if (std::string exe = ExecutableDir(); !exe.empty()) add(exe + "/assets");
  if (const char* assets = std::getenv("LURK_ASSETS_DIR")) add(assets);
  add(std::string(LURK_SOURCE_DIR) + "/assets");
  return roots;
}

std::optional<std::string> AudioAssets::Resolve(std::string_view id) {
  if (!IsValidId(id)) return std::nullopt;
  std::error_code ec;
  for (const std::string& root : Roots()) {
    for (const char* ext : kExtensions) {
      fs::path file = fs::path(root) / (std::string(id) + ext);
      if (fs::is_regular_file(file, ec)) return file.string();
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> AudioAssets::ListFolder(std::string_view folder) {
  if (!IsValidId(folder)) return std::nullopt;
  bool found = false;
  std::set<std::string> names;
  std::error_code ec;
  for (const std::string& root : Roots()) {
    const fs::path dir = fs::path(root) / std::string(folder);
    if (!fs::is_directory(dir, ec)) continue;
    found = true;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string ext = it->path().extension().string();
      if (ext != ".wav" && ext != ".ogg") continue;
      names.insert(it->path().stem().string());
    }
  }
  if (!found) return std::nullopt;
  std::vector<std::string> ids;
  ids.reserve(names.size());
  for (const std::string& n : names) ids.push_back(std::string(folder) + "/" + n);
  return ids;
}

void AudioAssets::SetRootsForTests(std::vector<std::string> roots) {
  std::lock_guard lock(gRootsMutex);
  gTestRoots = std::move(roots);
}

}  // namespace lurk
