/*
 * Writes and reads data files by plain name, and writes bytes or JSON to full paths. A named save
 * goes from SaveNodeFile through encoding to SaveBytesFile, with DataFilePath turning the name
 * into a path or refusing it with an empty one. Loading hands the decoded root to the caller's
 * function and keeps a copy of a file that could not be read. Failures are reported differently:
 * SaveBytesFile answers false, Save calls its status function, and SaveJsonFile throws.
 */
#include "game/data/FileExtend.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/SaveNodeJson.h"
#include "engine/time/DateTime.h"

namespace lurk {

namespace {
// Serves the log lines only; files are written under the unchanged path.
std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// Keeps the damaged bytes beside the data file, so the next save cannot lose them for good. The
// newest copy is "<file>.bad", the two before it "<file>.bad.1" and "<file>.bad.2".
void KeepBadCopy(const std::string& path) {
  const std::string bad = path + FileExtend::BadCopySuffix;
  std::string error;
  if (!SaveFileIo::KeepCopy(path, bad, FileExtend::KeptBadCopies, error)) {
    Log::Warningf("[LoadData] Cannot keep a copy of {}: {}", path, error);
  } else {
    Log::Warningf("[LoadData] Kept a copy of the unreadable file as {}", bad);
  }
}
}  // namespace

std::string FileExtend::FileNameToPath(const std::string& fileName) { return DataFolder::File(fileName); }

std::string FileExtend::DataFilePath(const std::string& fileName) {
  // An empty result means the name was refused, and callers must test for it. Two dots anywhere
  // are enough, so "a..b" is refused as well as "../a".
  if (fileName.empty() || fileName == "." || fileName.find("..") != std::string::npos) return {};
  return FileNameToPath(fileName + DataExtension);
}

bool FileExtend::SaveNodeFile(const std::string& fileName, const SaveNode& root) {
  if (!root.IsRecord()) {
    Log::Errorf("[SaveData] Exception: {} the root of a save must be a record", fileName);
    return false;
  }
  return SaveBytesFile(fileName, SaveFile::Encode(root));
}

bool FileExtend::SaveBytesFile(const std::string& fileName, std::span<const std::uint8_t> bytes) {
  const std::string path = DataFilePath(fileName);
  if (path.empty()) {
    Log::Errorf("[SaveData] Exception: {} not a plain file name", fileName);
    return false;
  }
  // Has to be asked before the write, since afterwards the file exists either way. It only selects
  // the log line.
  const bool existed = SaveFileIo::Exists(path);
  std::string error;
  // A write that answers false and one that throws both end as a logged error and a false result.
  try {
    if (!SaveFileIo::WriteAtomic(path, bytes, error)) {
      Log::Errorf("[SaveData] Exception: {} {}", fileName, error);
      return false;
    }
  } catch (const std::exception& e) {
    Log::Errorf("[SaveData] Exception: {} {}", fileName, e.what());
    return false;
  }
  if (existed) {
    Log::Infof("[SaveData] Done: {} {}\n{}", fileName, DateTime::Now().ToString(), path);
  } else {
    Log::Infof("[SaveData] Done: {}\n{}", fileName, path);
  }
  return true;
}

void FileExtend::LoadNodeFile(const std::string& fileName, std::string_view typeName,
                              const std::function<void(const SaveNode&)>& read) {
  const std::string path = DataFilePath(fileName);
  // A file that is not there, as on a first run, brings a warning and no call to `read`, so the
  // caller's target keeps its initial values.
  if (path.empty() || !SaveFileIo::Exists(path)) {
    Log::Warningf("[LoadData] Error {} NOT found", fileName);
    return;
  }
  std::string error;
  try {
    auto root = SaveFile::Read(path, typeName, error);
    if (root) {
      // An exception from `read` counts as a damaged file too: it is logged and the file is copied
      // aside. Whatever `read` had already filled in by then stays filled.
      read(*root);
      Log::Infof("[LoadData] Done: {}", fileName);
      return;
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  Log::Errorf("[LoadData]: Exception: {} {}", fileName, error);
  KeepBadCopy(path);
}

void FileExtend::DeleteData(const std::string& fileName) { Delete(DataFilePath(fileName)); }

void FileExtend::Delete(const std::string& path) {
  // DataFilePath answers a refused name with an empty path, so DeleteData does nothing for such a
  // name.
  if (path.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) std::filesystem::remove(path, ec);
  if (ec) Log::Errorf("[WWWWHeper] + Delete: {}", ec.message());
}

void FileExtend::Save(const std::function<void(FileStatus)>& status, const std::string& path,
                      std::span<const std::uint8_t> fileBytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);  // an error here reaches the caller
  std::string error;
  bool ok = false;
  // Tells the two failures apart: a write that returns false reports NotFound, one that throws
  // reports Fail.
  bool ioError = true;
  try {
    ok = SaveFileIo::WriteAtomic(path, fileBytes, error);
  } catch (const std::exception& e) {
    error = e.what();
    ioError = false;
  }
  if (ok) {
    Log::Infof("Saved Data to: {}", Backslashed(path));
    if (status) status(FileStatus::Success);
    return;
  }
  Log::Warningf("Failed To Save Data to: {}", Backslashed(path));
  Log::Warningf("Error: {}", error);
  if (status) status(ioError ? FileStatus::NotFound : FileStatus::Fail);
}

void FileExtend::SaveJsonFile(const SaveNode& node, const std::string& path) {
  const std::string text = SaveNodeJson::ToText(node, 4);
  std::string error;
  // Failure is thrown, not returned, so callers have to be ready to catch it.
  if (!SaveFileIo::WriteAtomic(
          path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error)) {
    throw std::runtime_error("cannot write " + path + ": " + error);
  }
  Log::Infof("File created: {}", path);
}

// Keeps the last three parts of the address: "a/b/c/d" gives "b/c/d". A trailing slash counts as
// an empty part, so "a/b/c/" gives "b/c/".
std::string FileExtend::HideUrl(std::string_view url) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto slash = url.find('/', start);
    parts.push_back(
        url.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // Fewer than three parts give an empty text, which also keeps `n - 3` below from wrapping
  // around.
  if (parts.size() < 3) return {};
  const std::size_t n = parts.size();
  return std::string(parts[n - 3]) + "/" + std::string(parts[n - 2]) + "/" + std::string(parts[n - 1]);
}

}  // namespace lurk
