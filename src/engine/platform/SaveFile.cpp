/*
 * Turns a SaveNode graph into a checksummed byte container and back, and puts such bytes on disk
 * so that the old file survives a failure before the rename. A save runs from the CBOR writer, or
 * from the streaming calls that emit the same bytes, through Seal, which can fill in the header
 * only when the payload is complete, to WriteAtomic. A load runs the other way: ReadAll, the
 * header and checksum tests in Decode, then the CBOR reader, whose SaveFormatError becomes an
 * error text there. The scratch buffer is per thread, while the fault hook is shared by the whole
 * process behind a mutex.
 */
#include "engine/platform/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>

#include "engine/platform/DataFolder.h"

namespace lurk {
namespace {

// Eight raw bytes without a terminator; they fill offsets 0 to 7 of the header, so the version
// field starts at 8.
constexpr std::array<std::uint8_t, 8> kMagic = {'L', 'U', 'R', 'K', 'S', 'A', 'V', 'E'};
// CBOR tag 27: an object with a type name. A record is tag 27 + [type name, {field: value, ...}].
constexpr std::uint64_t kRecordTag = 27;
// Deeper graphs are refused (a profile is four levels deep).
constexpr int kMaxDepth = 64;

// CRC-32 (IEEE), eight bytes a step: the same checksum as byte by byte, several times faster.
std::uint32_t Crc32(std::span<const std::uint8_t> data) {
  // Built on the first call and shared afterwards; the language makes this static initialisation
  // thread-safe.
  static const auto tables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    // Table 0 is the classic byte table: each entry is the byte pushed through eight shift steps,
    // with the polynomial in its bit-reversed form because the low bit goes first.
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    // Entry i of table k is what byte i contributes once k more zero bytes have followed it. That
    // lets eight bytes be looked up independently and XORed together.
    for (std::size_t k = 1; k < 8; ++k)
      for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  const std::uint8_t* p = data.data();
  std::size_t n = data.size();
  // Assembles the word from single bytes, so the result depends neither on the host's byte order
  // nor on the alignment of the pointer.
  const auto le32 = [](const std::uint8_t* b) {
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
           (std::uint32_t{b[3]} << 24);
  };
  for (; n >= 8; n -= 8, p += 8) {
    // Only the first four bytes meet the running checksum, since it is 32 bits wide; the second
    // word enters as it is.
    const std::uint32_t one = le32(p) ^ crc;
    const std::uint32_t two = le32(p + 4);
    // The earliest byte has seven bytes after it in this step and so uses table 7; the last has
    // none and uses table 0.
    crc = tables[7][one & 0xFF] ^ tables[6][(one >> 8) & 0xFF] ^ tables[5][(one >> 16) & 0xFF] ^
          tables[4][one >> 24] ^ tables[3][two & 0xFF] ^ tables[2][(two >> 8) & 0xFF] ^
          tables[1][(two >> 16) & 0xFF] ^ tables[0][two >> 24];
  }
  // The zero to seven bytes left over go one at a time. For 9 bytes of input, the wide loop runs
  // once and this one once.
  for (; n > 0; --n, ++p) crc = tables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Little-endian, unlike the big-endian numbers inside the CBOR payload. The four bytes must
// already exist in the buffer, as nothing is appended or checked.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Reads what PutU32 stores; the caller makes sure that at + 4 lies within the data, which Decode
// does by testing for a full header first.
std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
  return v;
}

// ---- CBOR writer (definite lengths, shortest arguments, floats as float64) ----
class CborWriter {
 public:
  explicit CborWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  // Writes an item's first byte, major type in the top three bits, and its argument in the fewest
  // bytes. With major 3, a length of 5 gives 0x65 and a length of 30 gives 0x78 0x1E; with major
  // 4, a count of 500 gives 0x99 0x01 0xF4.
  void Head(std::uint8_t major, std::uint64_t arg) {
    const std::uint8_t m = static_cast<std::uint8_t>(major << 5);
    if (arg < 24) {
      out_.push_back(static_cast<std::uint8_t>(m | arg));
    } else if (arg <= 0xFF) {
      out_.push_back(m | 24);
      out_.push_back(static_cast<std::uint8_t>(arg));
    } else if (arg <= 0xFFFF) {
      out_.push_back(m | 25);
      Big(arg, 2);
    } else if (arg <= 0xFFFFFFFFull) {
      out_.push_back(m | 26);
      Big(arg, 4);
    } else {
      out_.push_back(m | 27);
      Big(arg, 8);
    }
  }
  // The length counts bytes, not characters, and the bytes are copied without any check of their
  // encoding.
  void Text(std::string_view s) {
    Head(3, s.size());
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Node(const SaveNode& n) {
    switch (n.GetKind()) {
      case SaveNode::Kind::Null: out_.push_back(0xF6); break;
      case SaveNode::Kind::Bool: out_.push_back(n.AsBool() ? 0xF5 : 0xF4); break;
      case SaveNode::Kind::Int: {
        const std::int64_t v = n.AsInt();
        if (v >= 0) {
          Head(0, static_cast<std::uint64_t>(v));
        } else {
          // CBOR stores a negative number as -1 - arg, so -1 becomes 0 and -500 becomes 499.
          // Adding 1 before negating keeps the smallest int64 from overflowing.
          Head(1, static_cast<std::uint64_t>(-(v + 1)));
        }
        break;
      }
      case SaveNode::Kind::Float: {
        const double d = n.AsFloat();
        std::uint64_t bits = 0;
        // Copies the bit pattern, so the value returns exactly, including infinities and the sign
        // of zero.
        std::memcpy(&bits, &d, sizeof bits);
        out_.push_back(0xFB);
        Big(bits, 8);
        break;
      }
      case SaveNode::Kind::String: Text(*n.AsString()); break;
      case SaveNode::Kind::List:
        Head(4, n.Items().size());
        for (const SaveNode& item : n.Items()) Node(item);
        break;
      case SaveNode::Kind::Record:
        // Tag, two-element array, type name, then a map of the fields in their stored order.
        // BeginRecord writes the same prefix and must be changed together with this.
        Head(6, kRecordTag);
        Head(4, 2);
        Text(n.TypeName());
        Head(5, n.Fields().size());
        for (const auto& [name, value] : n.Fields()) {
          Text(name);
          Node(value);
        }
        break;
    }
  }

 private:
  // Most significant byte first, as CBOR requires.
  void Big(std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t>& out_;
};

// ---- CBOR reader for exactly what the writer makes; anything else is an error ----
class CborReader {
 public:
  explicit CborReader(std::span<const std::uint8_t> in) : in_(in) {}
  std::size_t Position() const { return pos_; }

  // Reads one item and, by recursion, everything inside it. The root is depth 0, so depth 64 still
  // passes and 65 is refused; the limit bounds the stack that a corrupt file can use up.
  SaveNode Node(int depth) {
    if (depth > kMaxDepth) Fail("the record graph is nested too deeply");
    std::uint8_t major = 0;
    const std::uint64_t arg = Head(major);
    switch (major) {
      case 0:
        // CBOR arguments go up to 2^64 - 1, but a node holds an int64; the check comes before the
        // cast so that no value wraps.
        if (arg > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
          Fail("integer out of range");
        return SaveNode::MakeInt(static_cast<std::int64_t>(arg));
      case 1:
        if (arg > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
          Fail("integer out of range");
        // The largest argument let through, 2^63 - 1, gives exactly the smallest int64, so the
        // subtraction cannot overflow.
        return SaveNode::MakeInt(-1 - static_cast<std::int64_t>(arg));
      case 3: return SaveNode::MakeString(TextBody(arg));
      case 4: {
        CheckCount(arg);
        SaveNode list = SaveNode::MakeList();
        for (std::uint64_t i = 0; i < arg; ++i) list.Push(Node(depth + 1));
        return list;
      }
      case 6: {
        if (arg != kRecordTag) Fail("unknown tag");
        std::uint8_t m = 0;
        // Head runs first and sets m, and only then is m tested: the item must be an array (major
        // 4) of exactly two elements.
        if (Head(m) != 2 || m != 4) Fail("malformed record");
        if (Head(m), m != 3) Fail("record without a type name");
        // TextBody needs the length that the Head call just above left in last_; another Head in
        // between would overwrite it.
        SaveNode record = SaveNode::MakeRecord(TextBody(last_));
        const std::uint64_t count = Head(m);
        if (m != 5) Fail("record without fields");
        CheckCount(count);
        // Names are not compared with each other, so a repeated field is stored twice and
        // SaveNode::Find answers the first.
        for (std::uint64_t i = 0; i < count; ++i) {
          if (Head(m), m != 3) Fail("field without a name");
          std::string name = TextBody(last_);
          record.Add(std::move(name), Node(depth + 1));
        }
        return record;
      }
      case 7: return Simple(arg);
      default: Fail("unexpected item");
    }
  }

 private:
  // Never returns, which is why the switches above and below can end in it without a value. The
  // position in the message counts from the start of the payload, not of the file.
  [[noreturn]] void Fail(const char* what) {
    throw SaveFormatError(fmt::format("{} at byte {}", what, pos_));
  }

  std::uint8_t Byte() {
    if (pos_ >= in_.size()) Fail("unexpected end of data");
    return in_[pos_++];
  }
  std::uint64_t Big(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | Byte();
    return v;
  }
  // Splits the first byte into major type and a five-bit info, then reads the argument that info
  // announces. The result is also kept in last_, and info in simple_, for the caller that follows.
  std::uint64_t Head(std::uint8_t& major) {
    const std::uint8_t b = Byte();
    major = b >> 5;
    const std::uint8_t info = b & 31;
    simple_ = info;
    if (major == 7) {
      // Floats carry their bits in the argument; the simple values in `info`.
      if (info == 25) return last_ = Big(2);
      if (info == 26) return last_ = Big(4);
      if (info == 27) return last_ = Big(8);
      if (info < 24) return last_ = info;
      Fail("unsupported simple value");
    }
    if (info < 24) return last_ = info;
    if (info == 24) return last_ = Big(1);
    if (info == 25) return last_ = Big(2);
    if (info == 26) return last_ = Big(4);
    if (info == 27) return last_ = Big(8);
    Fail("indefinite or reserved length");
  }
  // Refuses an impossible count before the loop starts. The subtraction cannot wrap, because Byte
  // and TextBody never move pos_ past the end.
  void CheckCount(std::uint64_t count) {
    // Every element takes at least one byte: a count beyond the data left is corrupt.
    if (count > in_.size() - pos_) Fail("count larger than the data");
  }
  // The length is tested before the string is built, so a corrupt length neither reads outside the
  // data nor allocates a huge block.
  std::string TextBody(std::uint64_t length) {
    if (length > in_.size() - pos_) Fail("text longer than the data");
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return s;
  }
  // Chooses by simple_ and not by the argument, since a float's argument is its bit pattern and
  // could equal any of these numbers. It must run straight after the Head that set both.
  SaveNode Simple(std::uint64_t arg) {
    switch (simple_) {
      case 20: return SaveNode::MakeBool(false);
      case 21: return SaveNode::MakeBool(true);
      case 22: return SaveNode::MakeNull();
      // The writer emits 64-bit floats only; the two shorter widths are accepted on reading as
      // well.
      case 25: return SaveNode::MakeFloat(HalfToDouble(static_cast<std::uint16_t>(arg)));
      case 26: {
        const auto bits = static_cast<std::uint32_t>(arg);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return SaveNode::MakeFloat(f);
      }
      case 27: {
        double d = 0;
        std::memcpy(&d, &arg, sizeof d);
        return SaveNode::MakeFloat(d);
      }
      default: Fail("unsupported simple value");
    }
  }
  // Widens a half float: one sign bit, five exponent bits, ten mantissa bits. 0x3C00 has exponent
  // 15 and mantissa 0, so it is 1024 * 2^-10 = 1.0; exponent 0 has no implied leading bit, and 31
  // means infinity or NaN.
  static double HalfToDouble(std::uint16_t h) {
    const int exp = (h >> 10) & 0x1F;
    const int mant = h & 0x3FF;
    double v = exp == 0    ? std::ldexp(mant, -24)
               : exp != 31 ? std::ldexp(mant + 1024, exp - 25)
                           : (mant == 0 ? INFINITY : NAN);
    return (h & 0x8000) ? -v : v;
  }

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  // Argument of the most recent Head; valid only until the next one.
  std::uint64_t last_ = 0;
  std::uint8_t simple_ = 0;
};

// Function-local statics are created at first use, so the hook also works when called during
// another file's static initialisation.
std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}
SaveFileIo::FaultHook& Hook() {
  static SaveFileIo::FaultHook hook;
  return hook;
}

// Copies the hook under the lock and calls it outside, so a hook may itself call SetFaultHook
// without deadlocking. Without a hook, every step proceeds.
SaveFileIo::Fault Ask(SaveFileIo::Step step, std::size_t bytes) {
  SaveFileIo::FaultHook hook;
  {
    std::lock_guard<std::mutex> lock(HookMutex());
    hook = Hook();
  }
  return hook ? hook(step, bytes) : SaveFileIo::Fault::Proceed();
}

// Reads errno, so it must run before any other system call, clean-up included, can change it.
std::string ErrnoText(const char* what, const std::string& path) {
  return fmt::format("{} '{}': {}", what, path, std::strerror(errno));
}

// write may accept only part of the data, so this goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool WriteLoop(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// "save.dat" gives ".", "/save.dat" gives "/", and "/a/save.dat" gives "/a".
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

// ---- Streaming records (SaveNode::Stream) ----

void SaveStream::Key(std::string_view name) { CborWriter(out_).Text(name); }
void SaveStream::Value(const SaveNode& value) { CborWriter(out_).Node(value); }
void SaveStream::Null() { out_.push_back(0xF6); }
// Writes only the count; the caller then has to write exactly that many values.
void SaveStream::ListHead(std::size_t count) { CborWriter(out_).Head(4, count); }

// Returns the offset of the count byte for EndRecord. An offset stays valid when the buffer
// reallocates, where a pointer would not.
std::size_t SaveStream::BeginRecord(std::string_view typeName) {
  CborWriter w(out_);
  w.Head(6, kRecordTag);
  w.Head(4, 2);
  w.Text(typeName);
  out_.push_back(0);  // room for the field count's head; most records have fewer than 24 fields
  return out_.size() - 1;
}

// Nested records must be ended from the inside out: a long head inserts bytes behind countAt,
// which leaves the offsets of enclosing records valid but shifts anything later.
void SaveStream::EndRecord(std::size_t countAt, std::size_t fields) {
  if (fields < 24) {
    // 0xA0 is a map head with its count in the low five bits, so 3 fields give 0xA3.
    out_[countAt] = static_cast<std::uint8_t>(0xA0 | fields);
    return;
  }
  std::vector<std::uint8_t> head;
  CborWriter(head).Head(5, fields);
  out_[countAt] = head[0];
  // From 24 fields on, the head is longer than the reserved byte. For 30 fields it is 0xB8 0x1E:
  // the first replaces the placeholder and the second is inserted, moving the record's fields up
  // by one.
  out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(countAt) + 1, head.begin() + 1, head.end());
}

std::uint32_t SaveFile::Checksum(std::span<const std::uint8_t> payload) { return Crc32(payload); }

// Each thread has one buffer, so its content lasts only until the next save on the same thread
// that uses it.
std::vector<std::uint8_t>& SaveFile::ScratchBytes() {
  thread_local std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> b;
    b.reserve(64 * 1024);  // a profile of 100 stages is about 35 KB
    return b;
  }();
  return bytes;
}

// Offsets: magic 0, version 8, reserved 12, payload length 16, checksum 20, payload from 24. The
// buffer must hold at least HeaderSize bytes, and any later change to the payload makes the
// checksum stale.
void SaveFile::Seal(std::vector<std::uint8_t>& out) {
  std::copy(kMagic.begin(), kMagic.end(), out.begin());
  PutU32(out, 8, FormatVersion);
  PutU32(out, 12, 0);  // reserved
  const std::size_t payload = out.size() - HeaderSize;
  PutU32(out, 16, static_cast<std::uint32_t>(payload));
  PutU32(out, 20, Crc32(std::span<const std::uint8_t>(out).subspan(HeaderSize)));
}

std::vector<std::uint8_t> SaveFile::Encode(const SaveNode& root) {
  // Leaves zeroed room for the header, which Seal fills once the payload's length is known.
  std::vector<std::uint8_t> out(HeaderSize, 0);
  CborWriter(out).Node(root);
  Seal(out);
  return out;
}

std::optional<SaveNode> SaveFile::Decode(std::span<const std::uint8_t> bytes, std::string_view expectedType,
                                         std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return std::nullopt;
  }
  if (bytes.size() < HeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    error = "not a save file (bad header)";
    return std::nullopt;
  }
  // The version is tested before the length and checksum are interpreted, as their meaning depends
  // on the format.
  const std::uint32_t version = GetU32(bytes, 8);
  if (version != FormatVersion) {
    error = fmt::format("unsupported save format version {}", version);
    return std::nullopt;
  }
  const std::uint32_t length = GetU32(bytes, 16);
  // Must come before subspan, which requires its range to lie inside the data. A file longer than
  // needed passes, and the surplus is left out of the checksum.
  if (length > bytes.size() - HeaderSize) {
    error = fmt::format("truncated: the record needs {} bytes, the file has {}", length,
                        bytes.size() - HeaderSize);
    return std::nullopt;
  }
  const auto payload = bytes.subspan(HeaderSize, length);
  if (Crc32(payload) != GetU32(bytes, 20)) {
    error = "checksum mismatch (the file is damaged)";
    return std::nullopt;
  }
  try {
    CborReader reader(payload);
    SaveNode root = reader.Node(0);
    // Surplus bytes after the payload are tolerated, but inside it the root record must use up
    // every byte.
    if (reader.Position() != payload.size()) throw SaveFormatError("unexpected data after the root record");
    if (!root.IsRecord())
      throw SaveFormatError(
          fmt::format("the root is a {}, not a record", SaveNode::KindName(root.GetKind())));
    if (root.TypeName() != expectedType) {
      throw SaveFormatError(
          fmt::format("the root record is '{}', expected '{}'", root.TypeName(), expectedType));
    }
    return root;
  } catch (const SaveFormatError& e) {
    error = e.what();
    return std::nullopt;
  }
}

bool SaveFile::Write(const std::string& path, const SaveNode& root, std::string& error) {
  // Decode accepts nothing but a record as root, so another kind is refused here, before the old
  // file is touched.
  if (!root.IsRecord()) {
    error = "the root of a save must be a record";
    return false;
  }
  const auto bytes = Encode(root);
  return SaveFileIo::WriteAtomic(path, bytes, error);
}

std::optional<SaveNode> SaveFile::Read(const std::string& path, std::string_view expectedType,
                                       std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!SaveFileIo::ReadAll(path, bytes, error)) return std::nullopt;
  return Decode(bytes, expectedType, error);
}

// ---- SaveFileIo ----

const char* SaveFileIo::StepName(Step step) {
  switch (step) {
    case Step::Open: return "open";
    case Step::Write: return "write";
    case Step::Flush: return "flush";
    case Step::Close: return "close";
    case Step::Rename: return "rename";
    case Step::FlushFolder: return "flush folder";
  }
  return "?";
}

void SaveFileIo::SetFaultHook(FaultHook hook) {
  std::lock_guard<std::mutex> lock(HookMutex());
  Hook() = std::move(hook);
}

// Follows symbolic links, and answers false for folders and other non-files.
bool SaveFileIo::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Each step first asks the fault hook, then does the real call. Until the rename succeeds, only
// the temporary file is touched, so every earlier failure leaves the old content as it was.
bool SaveFileIo::WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                             std::string& error) {
  const std::string tmp = TempPathFor(path);
  int fd = -1;
  auto cleanup = [&] {
    if (fd >= 0) ::close(fd);
    fd = -1;
    ::unlink(tmp.c_str());
  };
  // Asks the hook about a step; answers true when the step must fail here.
  auto faulted = [&](Step step, std::size_t& allowed) {
    const Fault f = Ask(step, allowed);
    if (f.kind == Fault::Kind::Proceed) return false;
    // Imitates a disk that fails midway: the first f.bytes bytes really reach the file, capped at
    // the size of the data.
    if (step == Step::Write && fd >= 0) WriteLoop(fd, bytes.data(), std::min(f.bytes, bytes.size()));
    if (f.kind == Fault::Kind::Die) {
      if (fd >= 0) ::close(fd);  // the kernel closes a dead process's files, nothing else happens
      throw SaveFileKilled{step};
    }
    error = fmt::format("{} failed for '{}': injected fault", StepName(step), tmp);
    return true;
  };

  std::size_t none = 0;
  if (faulted(Step::Open, none)) return cleanup(), false;
  // A temporary file left by a killed save is replaced; never followed if it is a link.
  ::unlink(tmp.c_str());
  // O_EXCL insists on creating the file, so if the name reappears after the unlink, the open fails
  // instead of writing into something that exists.
  fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText("cannot create", tmp);
    return false;
  }
  std::size_t size = bytes.size();
  if (faulted(Step::Write, size)) return cleanup(), false;
  if (!WriteLoop(fd, bytes.data(), bytes.size())) {
    error = ErrnoText("cannot write", tmp);
    return cleanup(), false;
  }
  if (faulted(Step::Flush, none)) return cleanup(), false;
  // The data must reach the disk before the rename; otherwise a power cut could leave the new name
  // pointing at an empty or partial file.
  if (::fsync(fd) != 0) {
    error = ErrnoText("cannot flush", tmp);
    return cleanup(), false;
  }
  if (faulted(Step::Close, none)) return cleanup(), false;
  const int closed = ::close(fd);
  // The descriptor is given up even when close reports an error. Closing it again in cleanup could
  // hit a descriptor that another thread has just opened.
  fd = -1;
  if (closed != 0) {
    error = ErrnoText("cannot close", tmp);
    return cleanup(), false;
  }
  if (faulted(Step::Rename, none)) return cleanup(), false;
  // rename replaces the target in one step, so a reader sees either the whole old file or the
  // whole new one. It needs both names on one filesystem, hence the temporary file beside the
  // target.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = ErrnoText("cannot replace", path);
    return cleanup(), false;
  }
  // The new file is in place; flushing the folder makes the rename itself durable. A failure
  // here is reported but the data is already saved.
  if (faulted(Step::FlushFolder, none)) return false;
  const std::string folder = FolderOf(path);
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  DataFolder::Flush();
  return true;
}

bool SaveFileIo::KeepCopy(const std::string& path, const std::string& copyPath, int kept,
                          std::string& error) {
  std::vector<std::uint8_t> bytes;
  // Reads the source before any copy moves, so an unreadable file leaves the existing copies in
  // place.
  if (!ReadAll(path, bytes, error)) return false;
  // Goes from oldest to newest so that no copy overwrites one still to be moved. With kept = 3,
  // ".1" moves to ".2", then the plain copy to ".1"; with kept = 1 nothing moves and the copy is
  // simply replaced.
  for (int i = kept - 1; i >= 1; --i) {
    const std::string from = i == 1 ? copyPath : copyPath + "." + std::to_string(i - 1);
    std::error_code ec;
    // symlink_status looks at the name itself, so even a link with a missing target counts as
    // present and is moved.
    if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::not_found) continue;
    std::filesystem::rename(from, copyPath + "." + std::to_string(i), ec);
  }
  return WriteAtomic(copyPath, bytes, error);
}

bool SaveFileIo::ReadAll(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                         std::size_t maxBytes) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText("cannot open", path);
    return false;
  }
  struct stat st {};
  // Tests the opened descriptor, not the path, so the file checked is the very one read below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = fmt::format("'{}' is not a regular file", path);
    ::close(fd);
    return false;
  }
  // The size limit applies before the buffer is allocated.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    error = fmt::format("'{}' is too large ({} bytes, at most {})", path, st.st_size, maxBytes);
    ::close(fd);
    return false;
  }
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ErrnoText("cannot read", path);
      ::close(fd);
      out.clear();
      return false;
    }
    if (n == 0) break;  // the file shrank while reading
    got += static_cast<std::size_t>(n);
  }
  // After an early end of file, this drops the unread tail and still answers true; for a save,
  // Decode then finds the length too short.
  out.resize(got);
  ::close(fd);
  return true;
}

}  // namespace lurk
