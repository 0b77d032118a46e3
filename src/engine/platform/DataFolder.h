// The one folder the game writes to: the platform's per-user folder, or --data-dir. Created when
// missing. Paths handed out are always inside it.
#pragma once

#include <string>

namespace lurk {

class DataFolder {
 public:
  // Resolves and creates the folder; empty override = SDL's per-user folder for Lurk.
  static bool Init(const std::string& overridePath);
  static const std::string& Path();  // with no trailing slash
  // A file inside the folder; names containing path separators or ".." are refused (empty result).
  static std::string File(const std::string& name);
  static void SetPathForTests(const std::string& path);
  // Makes what was written so far durable where the file system alone does not: the browser
  // build's folder lives in IndexedDB and is copied there (in the background) on each call.
  // Nothing to do elsewhere.
  static void Flush();
};

}  // namespace lurk
