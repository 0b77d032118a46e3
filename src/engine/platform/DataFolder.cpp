/*
 * Settles the one data folder and builds file paths inside it. Init takes the override or a
 * platform default, creates the folder and stores its path in a function-local static that Path
 * and File read. Init should run first, because Path otherwise settles on a folder under the
 * system's temporary directory.
 */
#include "engine/platform/DataFolder.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include <filesystem>
#include <system_error>

#include "engine/log/Log.h"

namespace lurk {

namespace {
std::string& Current() {
  static std::string path;
  return path;
}
}  // namespace

bool DataFolder::Init(const std::string& overridePath) {
  std::string path = overridePath;
#if defined(__EMSCRIPTEN__)
  if (path.empty()) path = "/data";  // the page mounts the IndexedDB-backed folder here
#endif
  if (path.empty()) {
    char* pref = SDL_GetPrefPath("Lurk", "Lurk");
    if (pref == nullptr) {
      Log::Errorf("[DataFolder] No per-user folder: {}", SDL_GetError());
      return false;
    }
    path = pref;
    // SDL hands over ownership of this buffer, so it is freed once copied into path.
    SDL_free(pref);
  }
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec || !std::filesystem::is_directory(path)) {
    Log::Errorf("[DataFolder] Cannot create {}: {}", path, ec.message());
    return false;
  }
  Current() = std::filesystem::absolute(path, ec).string();
  // If no absolute form can be had, the path is kept as given.
  if (ec) Current() = path;
  return true;
}

const std::string& DataFolder::Path() {
  if (Current().empty()) Current() = std::filesystem::temp_directory_path().string() + "/lurk-data";
  return Current();
}

// Refusing both kinds of separator and the two dot names keeps the result directly inside the
// folder: "a.json" is accepted, "../a.json" gives an empty string that callers must check for.
std::string DataFolder::File(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name == "." || name == "..") {
    Log::Warningf("[DataFolder] Refused file name '{}'", name);
    return {};
  }
  return Path() + "/" + name;
}

void DataFolder::SetPathForTests(const std::string& path) { Current() = path; }

void DataFolder::Flush() {
#if defined(__EMSCRIPTEN__)
  // The page (web/lurk-pre.js) coalesces overlapping requests into one more copy.
  EM_ASM({
    if (Module.lurkFlushData) Module.lurkFlushData();
  });
#endif
}

}  // namespace lurk
