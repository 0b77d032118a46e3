// Names derived from paths and URLs: "music/My Song - Live.mp3" gives the name "My Song - Live"
// and the id "My_Song_Live".
#pragma once

#include <string>
#include <string_view>

namespace lurk {

class FileUtils {
 public:
  static std::string GetNameByPath(std::string_view pathOrUrl);
  static std::string GetIdByPath(std::string_view pathOrUrl);
};

}  // namespace lurk
