// Where packaged sound files are found: clip ids ("tracks/menu", "Sounds/sfx_click") are names
// without extension under the asset roots, searched in order: $LURK_BUILD_ASSETS_DIR (the build's
// generated assets), <directory of the executable>/assets, $LURK_ASSETS_DIR, the source tree's
// assets/. An id is a name, not a path: "..", a leading "/", a backslash or a drive colon make it
// unknown.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lurk {

class AudioAssets {
 public:
  static bool IsValidId(std::string_view id);
  static std::vector<std::string> Roots();
  // The first file for `id` with a .wav or .ogg extension (in that order), root by root.
  static std::optional<std::string> Resolve(std::string_view id);
  // Clip ids ("Sounds/sfx_click") of every .wav/.ogg file directly inside `folder` in any root,
  // without duplicates, sorted by name; nullopt when the folder exists in no root.
  static std::optional<std::vector<std::string>> ListFolder(std::string_view folder);
  // Tests point the search at their own folders; an empty list restores the default roots.
  static void SetRootsForTests(std::vector<std::string> roots);
};

}  // namespace lurk
