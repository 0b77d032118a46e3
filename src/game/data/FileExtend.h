// The game's file service: the data files "<name>.gd" in the data folder (one record graph each;
// the game keeps exactly one, "GameData.gd"), raw byte and JSON writes, packaged resources and
// HTTP downloads as routines across frames (with the progress of picture downloads), network
// reachability and small URL helpers.
// A data file is written whole to a temporary file and renamed over the old one, so a crash in
// the middle of a save leaves the previous profile. A data file that cannot be read is left where
// it is, and a copy of it is kept beside it as "<name>.gd.bad" for support (the two copies before
// it as ".bad.1" and ".bad.2").
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/SaveNode.h"
#include "engine/platform/SaveNodeJson.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/core/CallbackList.h"
#include "game/core/WorldState.h"
#include "game/data/FileStatus.h"

namespace lurk {

class FileExtend {
 public:
  static constexpr const char* DataExtension = ".gd";
  static constexpr const char* BadCopySuffix = ".bad";
  static constexpr int KeptBadCopies = 3;

  // The data folder joined with `fileName` (empty for a name that is not a plain file name).
  static std::string FileNameToPath(const std::string& fileName);
  // "<fileName>.gd" in the data folder; empty for a name that is empty or not plain, or that holds
  // "..".
  static std::string DataFilePath(const std::string& fileName);

  // Writes `data` to FileNameToPath(fileName + ".gd"); logs "[SaveData] Done: ..." or
  // "[SaveData] Exception: ..." and tells the caller nothing else (true when written).
  template <SaveRecord T>
  static bool SaveData(const std::string& fileName, const T& data) {
    // Straight from the record into a buffer kept from the last save: no graph, no regrowing.
    std::vector<std::uint8_t>& bytes = SaveFile::ScratchBytes();
    try {
      SaveFile::EncodeRecord(data, bytes);
    } catch (const std::exception& e) {
      Log::Errorf("[SaveData] Exception: {} {}", fileName, e.what());
      return false;
    }
    return SaveBytesFile(fileName, bytes);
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

  // ---- Packaged resources and downloads (routines across frames) ----
  // A download whose progress stays unchanged this long is given up.
  static constexpr float StallSeconds = 5.0f;
  static constexpr std::size_t MaxDownloadBytes = 16u * 1024u * 1024u;

  // Loads the packaged resource `fileName` (a text asset, an audio clip or a texture) without
  // blocking the frame; answers (asset, Success) or (none, NotFound), and (none, Fail) at once
  // for any other kind.
  template <typename T>
  static Routine DOLoadRes(std::function<void(std::shared_ptr<T>, FileStatus)> result, std::string fileName) {
    std::shared_ptr<ResourceRequest<T>> request;
    if constexpr (std::is_same_v<T, TextAsset>) {
      request = Resources::LoadTextAsync(std::move(fileName));
    } else if constexpr (std::is_same_v<T, AudioClipData>) {
      request = Resources::LoadAudioClipAsync(std::move(fileName));
    } else if constexpr (std::is_same_v<T, TextureData>) {
      request = Resources::LoadTextureAsync(std::move(fileName));
    }
    if (!request) {
      if (result) result(nullptr, FileStatus::Fail);
      co_return;
    }
    while (!request->IsDone()) co_await NextFrame{};
    const auto& asset = request->Asset();
    if (result) result(asset, asset ? FileStatus::Success : FileStatus::NotFound);
  }
  // Downloads a picture; raises OnProcessChanged while it arrives and gives up with TimeOut when
  // its progress stalls for StallSeconds.
  static Routine DOLoadTexture(std::function<void(std::shared_ptr<Texture>, FileStatus)> result,
                               std::string url);
  // Downloads a picture and answers it as a sprite covering the whole picture with its pivot at
  // (0, 0) (none on failure).
  static Routine DOLoadSprite(std::string url, std::function<void(std::shared_ptr<Sprite>)> result);
  // Downloads a JSON document and reads it into a record of type T.
  template <SaveRecord T>
  static Routine DODownloadJson(std::function<void(std::shared_ptr<T>, FileStatus)> result, std::string url) {
    const auto operation = StartDownload(std::move(url));
    while (!operation->IsDone()) co_await NextFrame{};
    const HttpResponse& response = operation->Response();
    if (!response.Ok() || !response.errorText.empty() || response.body.empty()) {
      if (result) result(nullptr, FileStatus::Fail);
      co_return;
    }
    std::shared_ptr<T> record;
    try {
      std::string error;
      auto node = SaveNodeJson::Parse(response.body, error);
      if (!node) throw SaveFormatError(error);
      record = std::make_shared<T>();
      node->ReadInto(*record, T::SaveTypeName);
    } catch (const std::exception& e) {
      Log::Errorf("[FileHelper] DODownloadJson: {}", e.what());
      if (result) result(nullptr, FileStatus::Exception);
      co_return;
    }
    if (result) result(std::move(record), FileStatus::Success);
  }
  // What the file service keeps for the current world (see WorldState.h): the download progress
  // listeners and the reachability last asked for (on the main thread).
  struct State {
    CallbackList<void(float process)> OnProcessChanged{};
    bool isConnected = false;
    NetworkReachability network = NetworkReachability::NotReachable;
  };
  // Progress 0..1 of the running picture download.
  static constexpr WorldField<State, &State::OnProcessChanged> OnProcessChanged{};

  // ---- Network reachability ----
  static constexpr WorldField<State, &State::isConnected> isConnected{};
  static constexpr WorldField<State, &State::network> network{};
  // The device can reach a network over the carrier data network or a local area network.
  static bool IsConnected();
  // "Mobile", "Wifi" or "Unknow".
  static std::string NetworkType();

  // Shared by the templates above.
  static std::shared_ptr<HttpOperation> StartDownload(std::string url);
  static bool SaveNodeFile(const std::string& fileName, const SaveNode& root);
  static bool SaveBytesFile(const std::string& fileName, std::span<const std::uint8_t> bytes);
  static void LoadNodeFile(const std::string& fileName, std::string_view typeName,
                           const std::function<void(const SaveNode&)>& read);
};

}  // namespace lurk
