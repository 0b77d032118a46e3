// The platform's key-value settings store: int, float and string values by key, kept in one
// file in the data folder ("settings.dat", written the safe way) and surviving restarts. Values
// live in memory until Save(). A missing file is an empty store; a corrupt one reads as empty
// with a warning and is replaced at the next save. A key holds one kind at a time: reading it
// as another kind answers the default, as the platform store does.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lurk {

class Settings {
 public:
  static constexpr const char* FileName = "settings.dat";
  static constexpr std::size_t MaxKeyBytes = 1024;
  static constexpr std::size_t MaxStringBytes = 1024 * 1024;
  static constexpr std::size_t MaxFileBytes = 16u * 1024u * 1024u;  // larger files read as damaged

  // A store with no file: nothing is read and Save() writes nothing.
  Settings() = default;
  // The store of `folder`/settings.dat, read now.
  explicit Settings(std::string folder);

  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the store when it changed since the last read or save; false (with an error line)
  // when writing failed, in which case the values stay in memory and the next Save retries.
  bool Save();

  std::size_t Count() const;
  const std::string& FilePath() const { return path_; }

  // The store the game's services use. Until Open() is called it is an in-memory store.
  static Settings& Main();
  // Points the main store at `folder`/settings.dat (reads it now); the lead's start-up calls it.
  static void OpenMain(const std::string& folder);

  // File bytes of a store and back; Decode answers nullopt for anything it does not accept.
  using Value = std::variant<int, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;
  static std::vector<std::uint8_t> Encode(const Map& values);
  static std::optional<Map> Decode(std::span<const std::uint8_t> bytes, std::string& error);

 private:
  void Load();
  void SetValue(std::string_view key, Value value);
  mutable std::mutex mutex_;
  std::string path_;
  Map values_;
  bool dirty_ = false;
};

}  // namespace lurk
