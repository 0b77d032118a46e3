// The game's file service: the data files "<name>.gd" in the data folder (one record graph each;
// the game keeps exactly one, "GameData.gd"), raw byte and JSON writes, and small URL helpers.
// A data file is written whole to a temporary file and renamed over the old one, so a crash in
// the middle of a save leaves the previous profile. A data file that cannot be read is left where
// it is, and a copy of it is kept beside it as "<name>.gd.bad" for support.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/SaveNode.h"
#include "game/data/FileStatus.h"

namespace lurk {

class FileExtend {
 public:
  static constexpr const char* DataExtension = ".gd";
  static constexpr const char* BadCopySuffix = ".bad";

  // The data folder joined with `fileName` (empty for a name that is not a plain file name).
  static std::string FileNameToPath(const std::string& fileName);

  // Writes `data` to FileNameToPath(fileName + ".gd"); logs "[SaveData] Done: ..." or
  // "[SaveData] Exception: ..." and tells the caller nothing else (true when written).
  template <SaveRecord T>
  static bool SaveData(const std::string& fileName, const T& data) {
    return SaveNodeFile(fileName, SaveNode::FromRecord(data));
  }
  // The stored root record of type T, or none: "[LoadData] Error <name> NOT found" when there is
  // no file, "[LoadData]: Exception: <name> <reason>" when it cannot be read.
  template <SaveRecord T>
  static std::shared_ptr<T> LoadData(const std::string& fileName) {
    std::shared_ptr<T> result;
    LoadNodeFile(fileName, T::SaveTypeName, [&result](const SaveNode& root) {
      auto value = std::make_shared<T>();
      root.ReadInto(*value, T::SaveTypeName);
      result = std::move(value);
    });
    return result;
  }
  static void DeleteData(const std::string& fileName);
  // Deletes the file at `path` if one exists; errors are logged and swallowed.
  static void Delete(const std::string& path);

  // Writes all bytes to `path` (safely), creating its folder. Reports Success, NotFound for an
  // I/O error or Fail for any other error to `status` when one is given.
  static void Save(const std::function<void(FileStatus)>& status, const std::string& path,
                   std::span<const std::uint8_t> fileBytes);
  // Writes `data` as indented JSON text to `path` and logs "File created: <path>"; errors are
  // raised to the caller.
  template <SaveRecord T>
  static void SaveItemJson(const T& data, const std::string& path) {
    SaveJsonFile(SaveNode::FromRecord(data), path);
  }
  static void SaveJsonFile(const SaveNode& node, const std::string& path);

  // The last three "/"-separated parts of `url`, or "" with fewer than three parts.
  static std::string HideUrl(std::string_view url);

  // Shared by the templates above.
  static bool SaveNodeFile(const std::string& fileName, const SaveNode& root);
  static void LoadNodeFile(const std::string& fileName, std::string_view typeName,
                           const std::function<void(const SaveNode&)>& read);
};

}  // namespace lurk
