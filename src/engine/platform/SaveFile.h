// The save container: one root record graph (SaveNode) per file. Layout: a 24-byte header
// (magic "LURKSAVE", format version, payload length, payload checksum) followed by the graph
// as CBOR. The reader reads exactly one root record, requires its type name, and ignores any
// bytes after the payload. Files are written whole to a temporary file in the same folder,
// flushed, renamed over the old file, and the folder is flushed, so a crash, a kill or a full
// disk in the middle of a save leaves the previous file in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SaveNode.h"

namespace lurk {

class SaveFile {
 public:
  static constexpr std::uint32_t FormatVersion = 1;
  static constexpr std::size_t HeaderSize = 24;
  // Larger files are refused unread; a profile is a few kilobytes.
  static constexpr std::size_t MaxFileBytes = 64u * 1024u * 1024u;

  // Container bytes for a graph whose root must be a record.
  static std::vector<std::uint8_t> Encode(const SaveNode& root);
  // The same bytes for a record type, written straight from its fields into `out` (no graph in
  // between); `out` keeps its capacity from one save to the next.
  template <SaveRecord T>
  static void EncodeRecord(const T& record, std::vector<std::uint8_t>& out) {
    out.assign(HeaderSize, 0);
    SaveStream stream(out);
    SaveNode::Stream(stream, record);
    Seal(out);
  }
  // The payload's checksum in the header: CRC-32 (IEEE).
  static std::uint32_t Checksum(std::span<const std::uint8_t> payload);
  // Fills in the header of `bytes`: HeaderSize bytes of room, then the payload.
  static void Seal(std::vector<std::uint8_t>& bytes);
  // A buffer for this thread's saves, reused so a save does not grow a new one each time.
  static std::vector<std::uint8_t>& ScratchBytes();
  // Reads one root record of type `expectedType` from the start of `bytes` (trailing bytes are
  // ignored). On failure answers nullopt and puts a readable reason in `error`.
  static std::optional<SaveNode> Decode(std::span<const std::uint8_t> bytes, std::string_view expectedType,
                                        std::string& error);

  // Writes the graph to `path` the safe way; false with `error` on failure (the old file stays).
  static bool Write(const std::string& path, const SaveNode& root, std::string& error);
  // Reads `path`; nullopt with `error` when missing, unreadable, corrupt or of another type.
  // The file is never changed by reading.
  static std::optional<SaveNode> Read(const std::string& path, std::string_view expectedType,
                                      std::string& error);

  // Typed shortcuts over record types. The file names, their folder and what is logged are the
  // caller's.
  template <SaveRecord T>
  static bool WriteRecord(const std::string& path, const T& record, std::string& error);
  // Raises nothing: a record whose fields have the wrong shape answers nullopt with `error`.
  template <SaveRecord T>
  static std::optional<T> ReadRecord(const std::string& path, std::string& error) {
    auto node = Read(path, T::SaveTypeName, error);
    if (!node) return std::nullopt;
    try {
      T value{};
      node->ReadInto(value, T::SaveTypeName);
      return value;
    } catch (const std::exception& e) {
      error = e.what();
      return std::nullopt;
    }
  }
};

// Whole-file helpers with the same safe write, shared by the save and settings files.
class SaveFileIo {
 public:
  // Steps of a safe write, in order; fault injection names them.
  enum class Step : std::uint8_t { Open, Write, Flush, Close, Rename, FlushFolder };

  // Writes `bytes` to a temporary file beside `path`, flushes it, renames it over `path` and
  // flushes the folder. Creates no folders. False with `error` on any failure; the previous
  // content of `path` is then untouched and the temporary file removed.
  static bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
  // Reads a whole file of at most `maxBytes`; false with `error` when missing, unreadable or larger.
  static bool ReadAll(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                      std::size_t maxBytes = SaveFile::MaxFileBytes);
  static bool Exists(const std::string& path);
  static std::string TempPathFor(const std::string& path) { return path + ".tmp"; }
  // Keeps a copy of the file at `path` as `copyPath`, the `kept` - 1 copies before it moved to
  // "<copyPath>.1" (the newer) … "<copyPath>.<kept - 1>" and any older one dropped. Copies move and
  // are written by rename, never through an open of an existing name, so a link planted at any
  // of these names is replaced, not followed. False with `error` when `path` cannot be read or
  // the copy cannot be written.
  static bool KeepCopy(const std::string& path, const std::string& copyPath, int kept, std::string& error);

  // Fault injection for tests. The hook is asked before each step; for Step::Write it gets the
  // number of bytes about to be written. Answer Proceed to let the step run, Fail(k) to write
  // only k bytes (for Write) and then fail as the disk would, or Die(k) to write k bytes and then
  // stop dead, leaving everything on disk as a killed process would (no clean-up).
  struct Fault {
    enum class Kind : std::uint8_t { Proceed, Fail, Die } kind = Kind::Proceed;
    std::size_t bytes = 0;
    static Fault Proceed() { return {}; }
    static Fault FailAfter(std::size_t k) { return {Kind::Fail, k}; }
    static Fault DieAfter(std::size_t k) { return {Kind::Die, k}; }
  };
  using FaultHook = std::function<Fault(Step step, std::size_t bytes)>;
  static void SetFaultHook(FaultHook hook);  // empty hook = no faults
  static const char* StepName(Step step);
};

template <SaveRecord T>
bool SaveFile::WriteRecord(const std::string& path, const T& record, std::string& error) {
  std::vector<std::uint8_t>& bytes = ScratchBytes();
  EncodeRecord(record, bytes);
  return SaveFileIo::WriteAtomic(path, bytes, error);
}

// Thrown out of WriteAtomic when a fault hook answered Die: the caller unwinds like a process
// that was killed at that point (tests catch it; nothing in the game does).
struct SaveFileKilled {
  SaveFileIo::Step step;
};

}  // namespace lurk
