// Where tests write the pictures to look at: LURK_SCREENS_DIR when set (`make screens`), else a
// "screens" folder beside the build's assets, else ./screens. The folder is made if missing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lurk::testing {

inline std::string ShotsFolder() {
  std::filesystem::path folder;
  if (const char* wanted = std::getenv("LURK_SCREENS_DIR")) {
    folder = wanted;
  } else if (const char* built = std::getenv("LURK_BUILD_ASSETS_DIR")) {
    folder = std::filesystem::path(built).parent_path() / "screens";
  } else {
    folder = "screens";
  }
  std::filesystem::create_directories(folder);
  return folder.string();
}

}  // namespace lurk::testing
