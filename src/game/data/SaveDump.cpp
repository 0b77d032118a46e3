#include "game/data/SaveDump.h"

#include "engine/platform/SaveFile.h"
#include "game/data/DataManager.h"
#include "game/data/DataPlatform.h"
#include "game/data/FileExtend.h"

namespace lurk {

bool SaveDump::Dump(std::string& text, std::string& error) {
  const std::string path = FileExtend::FileNameToPath(std::string(DataManager::GameDataName) + FileExtend::DataExtension);
  if (path.empty() || !SaveFileIo::Exists(path)) {
    error = "no save file at " + path;
    return false;
  }
  std::string reason;
  const auto root = SaveFile::Read(path, GameData::SaveTypeName, reason);
  if (!root) {
    error = "cannot read " + path + ": " + reason;
    return false;
  }
  text = DataPlatform::ToJsonText(*root);
  return true;
}

}  // namespace lurk
