/*
 * Keeps int, float and string values in a sorted map behind one mutex and moves them to and from
 * disk as a single record. Setters change only the map and raise a dirty flag; Save encodes the
 * whole map and writes it when that flag is up. Load replaces the map with what the file decodes
 * to, or leaves it empty when there is no usable file. The mutex is not recursive, so a method
 * holding it must not call another that locks.
 */
#include "engine/platform/Settings.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/platform/SaveFile.h"

namespace lurk {
namespace {

// The store is one record of this type whose fields are the keys.
constexpr std::string_view kRecordType = "Settings";

}  // namespace

Settings::Settings(std::string folder) {
  // An empty folder leaves path_ empty, which makes this a memory-only store. Trailing slashes are
  // trimmed, so "data//" gives "data/settings.dat"; a lone "/" keeps its one character.
  if (!folder.empty()) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    path_ = folder + "/" + FileName;
  }
  Load();
}

void Settings::Load() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Emptied before the checks, so each early return below leaves an empty store with nothing to
  // save. A damaged file therefore stays on disk untouched until a change marks the store dirty.
  values_.clear();
  dirty_ = false;
  if (path_.empty() || !SaveFileIo::Exists(path_)) return;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!SaveFileIo::ReadAll(path_, bytes, error, MaxFileBytes)) {
    Log::Warningf("[Settings] Cannot read {}, starting empty: {}", path_, error);
    return;
  }
  auto decoded = Decode(bytes, error);
  if (!decoded) {
    Log::Warningf("[Settings] {} is damaged, starting empty: {}", path_, error);
    return;
  }
  values_ = std::move(*decoded);
}

bool Settings::HasKey(std::string_view key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_.find(key) != values_.end();
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

namespace {
bool KeyAcceptable(std::string_view key) {
  // Decode rejects a whole file over one key outside these limits, so such a key must not enter
  // the map.
  if (key.empty() || key.size() > Settings::MaxKeyBytes) {
    Log::Warningf("[Settings] Refused a key of {} bytes", key.size());
    return false;
  }
  return true;
}
}  // namespace

void Settings::SetValue(std::string_view key, Value value) {
  if (!KeyAcceptable(key)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // An equal value returns without touching dirty_, which spares a needless write. Variants of
  // different kinds compare unequal, so setting the float 1 over the int 1 replaces it and changes
  // the key's kind.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return;
  }
  dirty_ = true;
}

void Settings::SetInt(std::string_view key, int value) { SetValue(key, Value(value)); }
void Settings::SetFloat(std::string_view key, float value) { SetValue(key, Value(value)); }

void Settings::SetString(std::string_view key, std::string_view value) {
  // The same limit as in Decode: one longer string in the file would make the next load refuse
  // every value.
  if (value.size() > MaxStringBytes) {
    Log::Warningf("[Settings] Refused a value of {} bytes for '{}'", value.size(), key);
    return;
  }
  SetValue(key, Value(std::string(value)));
}

void Settings::DeleteKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Settings::DeleteAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  values_.clear();
  // Set even when the store was already empty, so a following Save replaces a damaged file with an
  // empty store.
  dirty_ = true;
}

bool Settings::Save() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A store without a file reports success here, so callers need not treat it specially.
  if (path_.empty() || !dirty_) return true;
  std::string error;
  if (!SaveFileIo::WriteAtomic(path_, Encode(values_), error)) {
    Log::Errorf("[Settings] Cannot save {}: {}", path_, error);
    return false;
  }
  // The lock is held from encoding to this line, so no setter can slip in a change that the file
  // lacks and then have its dirty mark cleared.
  dirty_ = false;
  return true;
}

std::size_t Settings::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_.size();
}

Settings& Settings::Main() {
  static Settings store;
  return store;
}

void Settings::OpenMain(const std::string& folder) {
  Settings& main = Main();
  {
    // The lock must end with this block: Load takes the same mutex and would deadlock otherwise.
    std::lock_guard<std::mutex> lock(main.mutex_);
    main.path_ = folder.empty() ? std::string() : folder + "/" + FileName;
  }
  // Load clears the map, so values set on the main store before this call are dropped.
  main.Load();
}

std::vector<std::uint8_t> Settings::Encode(const Map& values) {
  SaveNode record = SaveNode::MakeRecord(std::string(kRecordType));
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      record.Add(key, SaveNode::MakeInt(*i));
    } else if (const float* f = std::get_if<float>(&value)) {
      // Widening a float to double is exact, so the narrowing in Decode gives back the same value.
      record.Add(key, SaveNode::MakeFloat(*f));
    } else {
      record.Add(key, SaveNode::MakeString(std::get<std::string>(value)));
    }
  }
  return SaveFile::Encode(record);
}

std::optional<Settings::Map> Settings::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
  auto root = SaveFile::Decode(bytes, kRecordType, error);
  if (!root) return std::nullopt;
  Map values;
  // All or nothing: the first bad field rejects the file, and the caller never sees a partly
  // filled map.
  for (const auto& [key, node] : root->Fields()) {
    if (key.empty() || key.size() > MaxKeyBytes) {
      error = fmt::format("a key of {} bytes", key.size());
      return std::nullopt;
    }
    switch (node.GetKind()) {
      case SaveNode::Kind::Int: {
        const std::int64_t v = node.AsInt();
        // Checked before the cast: 2147483647 passes, 2147483648 is refused rather than wrapped.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
          error = fmt::format("'{}' holds {}, beyond an int", key, v);
          return std::nullopt;
        }
        values.insert_or_assign(key, Value(static_cast<int>(v)));
        break;
      }
      case SaveNode::Kind::Float:
        values.insert_or_assign(key, Value(static_cast<float>(node.AsFloat())));
        break;
      case SaveNode::Kind::String:
        if (node.AsString()->size() > MaxStringBytes) {
          error = fmt::format("'{}' holds a value of {} bytes", key, node.AsString()->size());
          return std::nullopt;
        }
        values.insert_or_assign(key, Value(*node.AsString()));
        break;
      default:
        error = fmt::format("'{}' holds a {}", key, SaveNode::KindName(node.GetKind()));
        return std::nullopt;
    }
  }
  return values;
}

}  // namespace lurk
