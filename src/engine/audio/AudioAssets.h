// Listing the packaged clips of a resource folder ("Sounds"), across every resource root that has
// it, for effects that are loaded all at once. Single clips load through Resources.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lurk {

class AudioAssets {
 public:
  // Clip ids ("Sounds/sfx_click") of every .wav/.ogg file directly inside `folder` in any root,
  // without duplicates, sorted by name; nullopt when the folder is in no root or is not a valid
  // resource id.
  static std::optional<std::vector<std::string>> ListFolder(std::string_view folder);

  // The same clips with the file each id resolves to (the first root that has it, as Resources
  // resolves it), found in one pass over the roots.
  struct File {
    std::string id;
    std::string path;
  };
  static std::optional<std::vector<File>> ListFolderFiles(std::string_view folder);
};

}  // namespace lurk
