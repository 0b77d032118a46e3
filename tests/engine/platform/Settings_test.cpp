// The key-value settings store as the game uses it across launches.
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/platform/SaveFile.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

// The first store lives in an inner block and is gone before the second opens the same folder, so
// the values checked below come from the file that Save wrote and not from the first object's map.
TEST(Settings, ValuesSurviveARestartAndKeepTheirKind) {
  test::ScratchFolder folder;
  {
    Settings store(folder.Path());
    EXPECT_EQ(store.Count(), 0u);
    store.SetInt("win_stage_Stage_1", 3);
    store.SetFloat("Music", 0.25f);
    store.SetString("lastTimePromtRate", "12/23/2026 8:33:02 AM");
    store.SetString("empty", "");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Save());
  }
  Settings store(folder.Path());
  // Five keys were set and "gone" was deleted again, which leaves 4. The key holding an empty
  // string counts like the others.
  EXPECT_EQ(store.Count(), 4u);
  EXPECT_EQ(store.GetInt("win_stage_Stage_1"), 3);
  EXPECT_FLOAT_EQ(store.GetFloat("Music"), 0.25f);
  EXPECT_EQ(store.GetString("lastTimePromtRate"), "12/23/2026 8:33:02 AM");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_FALSE(store.HasKey("gone"));
  // Another kind, or no key, answers the caller's default.
  EXPECT_EQ(store.GetInt("Music", -1), -1);
  EXPECT_EQ(store.GetString("win_stage_Stage_1", "none"), "none");
  EXPECT_FLOAT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  // Writing another kind replaces the value.
  store.SetString("Music", "loud");
  EXPECT_EQ(store.GetString("Music"), "loud");
  // The float 0.25 was replaced along with its kind, so asking for a float now falls back to 9.0.
  EXPECT_FLOAT_EQ(store.GetFloat("Music", 9.0f), 9.0f);
}

TEST(Settings, DeleteAllClearsTheFileAtTheNextSave) {
  test::ScratchFolder folder;
  Settings store(folder.Path());
  store.SetInt("isAutoPromtRate", 1);
  ASSERT_TRUE(store.Save());
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("isAutoPromtRate"));
  ASSERT_TRUE(store.Save());
  // A second store reads the folder afresh, which shows that the cleared state reached the file
  // and not just the memory of the first.
  EXPECT_EQ(Settings(folder.Path()).Count(), 0u);
}

TEST(Settings, DamagedFilesReadAsEmptyWithAWarningAndAreReplacedByTheNextSave) {
  test::ScratchFolder folder;
  // The damaged bytes are written straight to the path the store itself reads, so the name has to
  // come from Settings::FileName.
  const std::string path = folder.File(Settings::FileName);
  Settings::Map good{{"a", 1}, {"b", 2.5f}, {"c", std::string("text")}};
  const auto goodBytes = Settings::Encode(good);
  // The record name is the right one here and in tooBig, so it has to be the value that gets the
  // file turned down.
  SaveNode nested = SaveNode::MakeRecord("Settings");
  nested.Add("a", SaveNode::MakeList());
  SaveNode tooBig = SaveNode::MakeRecord("Settings");
  // 1LL << 40 has 32 zero low bits. Cutting it down to an int would quietly give 0, where the test
  // wants the whole file dropped.
  tooBig.Add("a", SaveNode::MakeInt(1LL << 40));

  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"garbage", std::vector<std::uint8_t>(100, 0xAB)},
      {"zero length", {}},
      {"truncated", std::vector<std::uint8_t>(goodBytes.begin(), goodBytes.end() - 2)},
      {"a save file", SaveFile::Encode(SaveNode::MakeRecord("GameData"))},
      {"a list value", SaveFile::Encode(nested)},
      {"an int beyond 32 bits", SaveFile::Encode(tooBig)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    test::WriteBytes(path, bytes);
    // The capture starts before the store is built, because the warning comes from loading in the
    // constructor. A new one for each case keeps the expected count at 1.
    LogCapture log;
    Settings store(folder.Path());
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(log.Count("[Settings]"), 1);
    EXPECT_TRUE(log.Contains("starting empty"));
    store.SetInt("fresh", 7);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Settings(folder.Path()).GetInt("fresh"), 7);
  }
  // A good file decodes to exactly what was encoded.
  std::string error;
  EXPECT_EQ(Settings::Decode(goodBytes, error), good);
}

TEST(Settings, AFailedSaveKeepsTheValuesAndTheNextSaveRetries) {
  test::ScratchFolder folder;
  const std::string sub = folder.File("data");
  std::filesystem::create_directory(sub);
  Settings store(sub);
  store.SetInt("k", 5);
  // Removing the folder under a live store makes the write fail while the value is still in
  // memory.
  std::filesystem::remove_all(sub);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains("[Settings] Cannot save"));
  EXPECT_EQ(store.GetInt("k"), 5);
  std::filesystem::create_directory(sub);
  // No setter runs between the two saves. A store that marked its change as written after the
  // failure would skip this save, and the 5 would be missing below.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Settings(sub).GetInt("k"), 5);
}

TEST(Settings, HostileKeysAndValuesAreRefused) {
  Settings store;  // in memory only
  LogCapture log;
  store.SetInt("", 1);
  // One byte over the limit is the smallest key that must be refused; the string value below is
  // tested the same way.
  store.SetInt(std::string(Settings::MaxKeyBytes + 1, 'k'), 1);
  store.SetString("big", std::string(Settings::MaxStringBytes + 1, 'v'));
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(log.Count("[Settings] Refused"), 3);
  EXPECT_TRUE(store.Save());  // nothing to write to
}

}  // namespace
}  // namespace lurk
