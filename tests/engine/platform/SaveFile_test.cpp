// The save container: what a caller gets back after saving, after damage to the file, and after
// a save that was cut short at any point.
#include "engine/platform/SaveFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveNodeJson.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

enum class Colour { Red = 0, Blue = 3 };

// SaveTypeName is stored with each record, and WriteSave and ReadSave meet through the field
// names. A name changed in only one of the two would break the round trip.
struct Item {
  static constexpr std::string_view SaveTypeName = "Item";
  std::string id;
  int count = 0;
  bool unlocked = false;
  void WriteSave(SaveNode& r) const {
    r.Put("id", id);
    r.Put("count", count);
    r.Put("unlocked", unlocked);
  }
  void ReadSave(const SaveNode& r) {
    r.Get("id", id);
    r.Get("count", count);
    r.Get("unlocked", unlocked);
  }
};

// Holds one field of each kind the container has to carry: numbers, an enum, optional text, a list
// of records, a pointer to a record and a list of texts. The order of the Put calls is the order
// in the file, and the round-trip test compares it name by name, so a new field has to be added
// there too.
struct Profile {
  static constexpr std::string_view SaveTypeName = "Profile";
  int coin = 0;
  std::int64_t ticks = 0;
  float scale = 1.0f;
  double passed = 0.0;
  std::optional<std::string> source;
  std::string lastTime;
  Colour colour = Colour::Red;
  std::vector<Item> items;
  std::shared_ptr<Item> best;
  std::vector<std::string> tags;
  void WriteSave(SaveNode& r) const {
    r.Put("coin", coin);
    r.Put("ticks", ticks);
    r.Put("scale", scale);
    r.Put("passed", passed);
    r.Put("source", source);
    r.Put("lastTime", lastTime);
    r.Put("colour", colour);
    r.Put("items", items);
    r.Put("best", best);
    r.Put("tags", tags);
  }
  void ReadSave(const SaveNode& r) {
    r.Get("coin", coin);
    r.Get("ticks", ticks);
    r.Get("scale", scale);
    r.Get("passed", passed);
    r.Get("source", source);
    r.Get("lastTime", lastTime);
    r.Get("colour", colour);
    r.Get("items", items);
    r.Get("best", best);
    r.Get("tags", tags);
  }
};

// A valid record of another type, used to check that a sound file with the wrong root is refused.
struct Other {
  static constexpr std::string_view SaveTypeName = "Other";
  int x = 0;
  void WriteSave(SaveNode& r) const { r.Put("x", x); }
  void ReadSave(const SaveNode& r) { r.Get("x", x); }
};

// The coin tells two samples apart and the item count sets the size of the save. Two items give
// Stage_1 with count 0, unlocked, and Stage_2 with count 1, locked. 1.5 and 0.125 are exact in
// binary, so they compare equal after a round trip. source stays unset so that a null is saved as
// well.
Profile SampleProfile(int coin, int items) {
  Profile p;
  p.coin = coin;
  p.ticks = 638'700'000'000'000'000LL;
  p.scale = 1.5f;
  p.passed = 0.125;
  p.lastTime = "12/23/2026 8:33:02 AM";
  p.colour = Colour::Blue;
  for (int i = 0; i < items; ++i) p.items.push_back({"Stage_" + std::to_string(i + 1), i, i % 2 == 0});
  p.best = std::make_shared<Item>(Item{"Knife", 7, true});
  p.tags = {"a", "", "ü"};
  return p;
}

// Compares what would be saved, so best is compared by content and not by address. A member that
// WriteSave leaves out would go unnoticed here.
bool SameGraph(const Profile& a, const Profile& b) {
  return SaveNode::FromRecord(a) == SaveNode::FromRecord(b);
}

// More fields than a one-byte count holds, so the streamed count needs a longer head.
struct Wide {
  static constexpr std::string_view SaveTypeName = "Wide";
  // Sets how many numbered fields are written and is not saved itself. items comes on top, so 30
  // gives a record of 31 fields.
  int fields = 30;
  std::vector<Item> items;
  void WriteSave(SaveNode& r) const {
    for (int i = 0; i < fields; ++i) r.Put("f" + std::to_string(i), i * 1000);
    r.Put("items", items);
  }
  // Left empty because these records are only encoded and compared as nodes, never read back into
  // a struct.
  void ReadSave(const SaveNode&) {}
};

struct Holder {
  static constexpr std::string_view SaveTypeName = "Holder";
  std::vector<std::shared_ptr<Wide>> wides;
  std::unique_ptr<Item> owned;
  void WriteSave(SaveNode& r) const {
    r.Put("wides", wides);
    r.Put("owned", owned);
  }
  void ReadSave(const SaveNode&) {}
};

// The buffer belongs to the caller and may come in longer than the record and full of old bytes.
// EncodeRecord has to bring it to the exact size, because the whole vector is returned and
// compared.
template <typename T>
std::vector<std::uint8_t> Streamed(const T& record, std::vector<std::uint8_t>& buffer) {
  SaveFile::EncodeRecord(record, buffer);
  return buffer;
}

TEST(SaveStreamTest, TheChecksumIsCrc32AtEveryLengthAndAlignment) {
  // A plain reference that works one bit at a time, with the reversed CRC-32 polynomial. It is
  // slow but easy to check, and Checksum has to agree with it on every slice.
  auto bitwise = [](std::span<const std::uint8_t> d) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : d) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  };
  // The customary check text for CRC algorithms; this result anchors the test to the standard, not
  // just to the reference above.
  const std::string check = "123456789";
  EXPECT_EQ(SaveFile::Checksum(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
            0xCBF43926u);
  std::vector<std::uint8_t> bytes(80);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // Start offsets 0 to 8 cover every position within an eight-byte word, and the lengths run from
  // zero to the end of the buffer, so short heads and tails around whole words are covered too.
  for (std::size_t from = 0; from < 9; ++from)
    for (std::size_t n = 0; from + n <= bytes.size(); ++n) {
      const auto part = std::span<const std::uint8_t>(bytes).subspan(from, n);
      ASSERT_EQ(SaveFile::Checksum(part), bitwise(part)) << from << "+" << n;
    }
}

// There are two ways to the same bytes: streaming a record directly, or building its node graph
// and encoding that. They must not drift apart, so a change to one encoder needs the same change
// in the other.
TEST(SaveStreamTest, AStreamedRecordIsByteForByteTheEncodedGraph) {
  // One buffer throughout, left longer by each case than the next needs.
  std::vector<std::uint8_t> buffer(100000, 0xEE);
  const Profile many = SampleProfile(-7, 300);  // a list longer than 255
  // Long, short, empty, then long again: the shorter records follow a longer one in the same
  // buffer, so bytes left over from the previous case would show in the comparison.
  for (const Profile& p : {SampleProfile(123456, 300), SampleProfile(5, 3), Profile{}, many}) {
    EXPECT_EQ(Streamed(p, buffer), SaveFile::Encode(SaveNode::FromRecord(p))) << p.items.size();
  }
  Holder h;
  // Each record has one field more than the number given, because items is added: 24, 25, 256, 257
  // and 301 fields.
  for (int fields : {23, 24, 255, 256, 300}) {
    auto w = std::make_shared<Wide>();
    w->fields = fields;
    w->items = {{"a", 1, true}};
    h.wides.push_back(w);
  }
  // A null in a list must keep its place, and owned is still null in the first comparison, so both
  // null forms are covered.
  h.wides.push_back(nullptr);
  EXPECT_EQ(Streamed(h, buffer), SaveFile::Encode(SaveNode::FromRecord(h)));
  h.owned = std::make_unique<Item>(Item{"owned", 2, false});
  const auto bytes = Streamed(h, buffer);
  EXPECT_EQ(bytes, SaveFile::Encode(SaveNode::FromRecord(h)));
  std::string error;
  const auto back = SaveFile::Decode(bytes, "Holder", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, SaveNode::FromRecord(h));
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { DataFolder::SetPathForTests(folder_.Path()); }
  // The hook is static, so one left behind by a test that stopped early would cut the saves of the
  // next test.
  void TearDown() override { SaveFileIo::SetFaultHook({}); }
  std::string SavePath() const { return folder_.File("profile.sav"); }
  bool Save(const Profile& p) {
    std::string error;
    return SaveFile::WriteRecord(SavePath(), p, error);
  }
  std::optional<Profile> Load() {
    std::string error;
    return SaveFile::ReadRecord<Profile>(SavePath(), error);
  }
  test::ScratchFolder folder_;
};

TEST_F(SaveFileTest, RoundTripKeepsEveryFieldInOrder) {
  const Profile saved = SampleProfile(250, 3);
  ASSERT_TRUE(Save(saved));
  // The second save has to replace a file that is already there, which a first save never does.
  ASSERT_TRUE(Save(saved));  // over an existing file
  const auto loaded = Load();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE(SameGraph(saved, *loaded));
  EXPECT_FALSE(loaded->source.has_value());  // null stays null, not ""
  EXPECT_EQ(loaded->best->id, "Knife");

  // Fields keep declaration order and the records their type names.
  std::string error;
  const auto node = SaveFile::Read(SavePath(), "Profile", error);
  ASSERT_TRUE(node) << error;
  std::vector<std::string> names;
  for (const auto& f : node->Fields()) names.push_back(f.first);
  EXPECT_EQ(names, (std::vector<std::string>{"coin", "ticks", "scale", "passed", "source", "lastTime",
                                             "colour", "items", "best", "tags"}));
  EXPECT_EQ(node->Find("items")->Items()[0].TypeName(), "Item");
  EXPECT_TRUE(node->Find("source")->IsNull());
  // The save goes through a temporary file beside the target; none may remain once it has
  // succeeded.
  EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));
}

TEST_F(SaveFileTest, MissingFileAnswersNoneWithAReasonAndCreatesNothing) {
  std::string error;
  EXPECT_FALSE(SaveFile::ReadRecord<Profile>(SavePath(), error).has_value());
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

// Each kind of damage must be refused with its own reason, and the file must stay as it was, since
// reading is never allowed to repair or delete it.
TEST_F(SaveFileTest, DamagedFilesAnswerNoneWithTheReasonAndStayOnDisk) {
  const auto good = SaveFile::Encode(SaveNode::FromRecord(SampleProfile(10, 4)));
  auto flipped = good;
  // Damages the payload and leaves the header intact, so only the checksum can notice it.
  flipped[SaveFile::HeaderSize + 5] ^= 0x40;
  auto badVersion = good;
  badVersion[8] = 9;
  auto shortLength = good;  // claims a payload shorter than the record: the record is cut
  // Byte 16 is the low byte of the payload length. Bytes after a record are ignored, so the
  // leftover ones are no ground for refusal; the shortened payload itself has to fail.
  shortLength[16] = static_cast<std::uint8_t>(shortLength[16] - 3);

  SaveNode wrongField = SaveNode::FromRecord(SampleProfile(1, 1));
  // Copies the profile field by field and turns only coin into text. Header, checksum and type
  // name are all valid, so the failure comes when the value is read into the struct, and the error
  // has to name the field.
  SaveNode retyped = SaveNode::MakeRecord("Profile");
  for (const auto& [name, value] : wrongField.Fields()) {
    retyped.Add(name, name == "coin" ? SaveNode::MakeString("lots") : value);
  }
  SaveNode listRoot = SaveNode::MakeList();

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"zero length", {}, "empty"},
      {"garbage",
       {0xFF, 0x00, 0x13, 0x37, 'h', 'e', 'l', 'l', 'o', 0xFF, 0xFE, 0xFD, 0,
        0,    0,    0,    0,    0,   0,   0,   0,   0,   0,    0,    0},
       "bad header"},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + SaveFile::HeaderSize),
       "truncated"},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "truncated"},
      {"flipped bit", flipped, "checksum"},
      {"other format version", badVersion, "version"},
      {"length too short", shortLength, ""},
      {"other root record", SaveFile::Encode(SaveNode::FromRecord(Other{})), "'Other'"},
      {"field of the wrong kind", SaveFile::Encode(retyped), "coin"},
      {"text instead of a save", std::vector<std::uint8_t>(64, 'A'), "bad header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(SavePath(), c.bytes);
    std::string error;
    EXPECT_FALSE(SaveFile::ReadRecord<Profile>(SavePath(), error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(test::ReadBytes(SavePath()), c.bytes);  // left untouched for the next save to replace
  }
  // A root that is not a record at all.
  std::string error;
  auto listBytes = SaveFile::Encode(listRoot);
  EXPECT_FALSE(SaveFile::Decode(listBytes, "Profile", error));
  EXPECT_NE(error.find("not a record"), std::string::npos) << error;
}

TEST_F(SaveFileTest, EveryTruncationOfASaveIsRefused) {
  const auto good = SaveFile::Encode(SaveNode::FromRecord(SampleProfile(10, 4)));
  // Runs over every proper prefix, from no bytes at all to one byte short, so a cut inside the
  // header and one inside the payload are both covered.
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(SaveFile::Decode(std::span(good.data(), n), "Profile", error)) << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(SaveFileTest, HugeFilesAndFoldersAreRefusedUnread) {
  { std::ofstream make(SavePath()); }
  // One byte over the limit is the smallest size to be refused.
  std::filesystem::resize_file(SavePath(), SaveFile::MaxFileBytes + 1);  // sparse: costs no disk
  std::string error;
  EXPECT_FALSE(SaveFile::ReadRecord<Profile>(SavePath(), error).has_value());
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  // A folder cannot be created while a file of that name exists.
  std::filesystem::remove(SavePath());
  std::filesystem::create_directory(SavePath());
  EXPECT_FALSE(SaveFile::ReadRecord<Profile>(SavePath(), error).has_value());
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  // Saving over a folder fails and says so; the folder is left alone.
  error.clear();
  EXPECT_FALSE(SaveFile::WriteRecord(SavePath(), SampleProfile(1, 1), error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
}

TEST_F(SaveFileTest, BytesAfterTheRecordAreIgnored) {
  // An older, longer save overwritten in place from its first byte leaves its tail behind.
  const auto longer = SaveFile::Encode(SaveNode::FromRecord(SampleProfile(999, 40)));
  const auto shorter = SaveFile::Encode(SaveNode::FromRecord(SampleProfile(5, 2)));
  ASSERT_GT(longer.size(), shorter.size());
  auto mixed = longer;
  // The front now holds the short save with its own length and checksum, followed by the rest of
  // the long one. The reader has to take the length from the header and not from the file size.
  std::copy(shorter.begin(), shorter.end(), mixed.begin());
  test::WriteBytes(SavePath(), mixed);
  const auto loaded = Load();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE(SameGraph(*loaded, SampleProfile(5, 2)));
}

// Type names appear only when the third argument asks for them. Text without them can still be
// read into a Profile, because the fields are matched by name.
TEST_F(SaveFileTest, JsonTextShowsEveryRecordWithItsFields) {
  const std::string text = SaveNodeJson::ToText(SaveNode::FromRecord(SampleProfile(3, 1)));
  EXPECT_NE(text.find("\"coin\": 3"), std::string::npos) << text;
  EXPECT_NE(text.find("\"source\": null"), std::string::npos);
  EXPECT_EQ(text.find("$type"), std::string::npos);
  const std::string typed = SaveNodeJson::ToText(SaveNode::FromRecord(SampleProfile(3, 1)), 2, true);
  EXPECT_TRUE(typed.starts_with("{\n  \"$type\": \"Profile\",\n  \"coin\": 3")) << typed;
  EXPECT_NE(typed.find("\"$type\": \"Item\""), std::string::npos);
  std::string error;
  const auto back = SaveNodeJson::Parse(text, error);
  ASSERT_TRUE(back) << error;
  Profile p;
  back->ReadInto(p);
  EXPECT_EQ(p.items[0].id, "Stage_1");
  // Deep nesting must come back as an error and not use up the stack. The line after it checks
  // that a trailing comma is refused as well.
  EXPECT_FALSE(SaveNodeJson::Parse(std::string(10000, '['), error));
  EXPECT_FALSE(SaveNodeJson::Parse("{\"a\": 1,}", error));
}

// Each step of a save fails or the process dies there, after every possible number of written
// bytes: the next load always finds the previous or the new profile, never nothing.
TEST_F(SaveFileTest, ASaveCutAtAnyPointLeavesTheOldOrTheNewProfile) {
  // The two differ in coin and in item count, so a mixture of old and new bytes cannot pass for
  // either.
  const Profile before = SampleProfile(100, 5);
  const Profile after = SampleProfile(200, 9);
  const std::size_t newSize = SaveFile::Encode(SaveNode::FromRecord(after)).size();
  using Step = SaveFileIo::Step;
  using Fault = SaveFileIo::Fault;
  int cuts = 0;
  for (Step step : {Step::Open, Step::Write, Step::Flush, Step::Close, Step::Rename, Step::FlushFolder}) {
    // Only the write step can stop part way, so the others run once per mode. The loops make 2 *
    // (newSize + 1) + 10 cuts: with 500 bytes that would be 1012.
    const std::size_t maxK = step == Step::Write ? newSize : 0;
    for (bool die : {false, true}) {
      for (std::size_t k = 0; k <= maxK; ++k) {
        SCOPED_TRACE(testing::Message() << SaveFileIo::StepName(step) << (die ? " die " : " fail ") << k);
        // The starting save must run without a fault, so the previous round's hook is cleared
        // before it.
        SaveFileIo::SetFaultHook({});
        ASSERT_TRUE(Save(before));
        SaveFileIo::SetFaultHook([&](Step s, std::size_t) {
          if (s != step) return Fault::Proceed();
          return die ? Fault::DieAfter(k) : Fault::FailAfter(k);
        });
        bool saved = false;
        // An injected failure comes back as false and a simulated death as an exception. Both
        // leave saved false.
        try {
          saved = Save(after);
        } catch (const SaveFileKilled&) {
        }
        SaveFileIo::SetFaultHook({});
        // False does not mean that the old file is still there: if flushing the folder fails, the
        // rename has already happened and the new profile is in place.
        EXPECT_FALSE(saved);
        const auto loaded = Load();
        ASSERT_TRUE(loaded.has_value());
        // Up to the rename the old file is in place; after it, the new one.
        EXPECT_TRUE(SameGraph(*loaded, step == Step::FlushFolder ? after : before));
        // A save that fails can still remove its temporary file. One that dies cannot, so there
        // the leftover is allowed.
        if (!die) {
          EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));
        }
        ++cuts;
      }
    }
  }
  // Whatever a killed save left behind, the next one goes through.
  ASSERT_TRUE(Save(after));
  EXPECT_TRUE(SameGraph(*Load(), after));
  EXPECT_GT(cuts, static_cast<int>(newSize));
  std::printf("[ cut points ] %d\n", cuts);
}

// The real thing: a child process is SIGKILLed in the middle of a save.
TEST_F(SaveFileTest, AProcessKilledMidSaveLeavesTheOldProfileIntact) {
  const Profile before = SampleProfile(100, 5);
  const Profile after = SampleProfile(200, 60);
  const std::size_t newSize = SaveFile::Encode(SaveNode::FromRecord(after)).size();
  using Step = SaveFileIo::Step;
  struct Kill {
    Step step;
    std::size_t bytes;  // for Write: bytes on disk when killed
  };
  for (const Kill kill : {Kill{Step::Write, 0}, Kill{Step::Write, newSize / 2}, Kill{Step::Flush, 0},
                          Kill{Step::Close, 0}, Kill{Step::Rename, 0}}) {
    SCOPED_TRACE(testing::Message() << SaveFileIo::StepName(kill.step) << " " << kill.bytes);
    ASSERT_TRUE(Save(before));
    // The child has its own copy of the memory, so the hook it sets does not reach the parent. It
    // must end by a signal or by _exit; if it returned, it would go on with the remaining tests
    // and delete the shared folder in its own teardown.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SaveFileIo::SetFaultHook([kill](Step s, std::size_t) {
        // Steps other than Write are killed on entry. For Write, the given number of bytes goes
        // out first and the exception that follows leads to the kill.
        if (s == kill.step && s != Step::Write) ::raise(SIGKILL);
        return s == kill.step ? SaveFileIo::Fault::DieAfter(kill.bytes) : SaveFileIo::Fault::Proceed();
      });
      try {
        Save(after);
      } catch (const SaveFileKilled&) {
        ::raise(SIGKILL);  // the bytes are on disk; die before anything else happens
      }
      ::_exit(3);  // the save went through: the test fails below
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The signal number means something only if the child ended by a signal, so that is tested
    // first. A child that finished its save exits with 3 and fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const auto loaded = Load();
    ASSERT_TRUE(loaded.has_value());
    // Every kill comes no later than the start of the rename, so the old profile is the only right
    // answer.
    EXPECT_TRUE(SameGraph(*loaded, before));
  }
  ASSERT_TRUE(Save(after));
  EXPECT_TRUE(SameGraph(*Load(), after));
}

// Kept copies shift along one name at a time, the oldest drops out, and a link planted at any
// copy's name is replaced rather than written through.
TEST_F(SaveFileTest, KeptCopiesRotateAndFollowNoLink) {
  namespace fs = std::filesystem;
  const std::string copy = SavePath() + ".old";
  const std::string victim = folder_.File("victim.txt");
  test::WriteBytes(victim, {'k', 'e', 'e', 'p'});
  fs::create_symlink(victim, copy + ".1");
  // With three copies kept, the unnumbered one included, the names hold 1, then 2 and 1, then 3, 2
  // and 1, and finally 4, 3 and 2. The link at ".1" is met in the second round, when the first
  // copy shifts there.
  for (std::uint8_t n = 1; n <= 4; ++n) {
    // A single byte is enough to tell the copies apart, and it shows that KeepCopy does not need a
    // valid save.
    test::WriteBytes(SavePath(), {n});
    std::string error;
    ASSERT_TRUE(SaveFileIo::KeepCopy(SavePath(), copy, 3, error)) << error;
  }
  EXPECT_EQ(test::ReadBytes(copy), std::vector<std::uint8_t>{4});
  EXPECT_EQ(test::ReadBytes(copy + ".1"), std::vector<std::uint8_t>{3});
  EXPECT_EQ(test::ReadBytes(copy + ".2"), std::vector<std::uint8_t>{2});
  EXPECT_FALSE(fs::exists(copy + ".3"));
  EXPECT_FALSE(fs::is_symlink(copy + ".1"));
  // Had the copy been written through the link, this file would now hold a single number.
  EXPECT_EQ(test::ReadBytes(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(test::ReadBytes(SavePath()), std::vector<std::uint8_t>{4});  // the original stays

  std::string error;
  EXPECT_FALSE(SaveFileIo::KeepCopy(folder_.File("none"), copy, 3, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace lurk
