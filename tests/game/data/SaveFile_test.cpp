// The profile on disk: every field of every record is stored in declaration order and comes back
// unchanged, older saves keep the defaults of what they lack, and a save that cannot be read
// gives none, the load error, and leaves the damaged bytes on disk with a copy beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "engine/log/Log.h"
#include "engine/platform/SaveFile.h"
#include "game/data/CloudStages.h"
#include "game/data/FileExtend.h"
#include "game/data/GameConfig.h"
#include "game/data/GameData.h"

namespace lurk {
namespace {

using datatest::DataTest;

// Keeps the stored order, so comparing the result with a list checks the order as well as the
// names.
std::vector<std::string> FieldNames(const SaveNode& record) {
  std::vector<std::string> names;
  for (const auto& [name, value] : record.Fields()) names.push_back(name);
  return names;
}

// A profile where every field holds a value other than its default.
GameData FullProfile() {
  GameData g;
  // A default GameData already owns a user, which is why it can be filled in without being created
  // here.
  UserData& u = *g.user;
  u.id = "user-7";
  u.email = "p@example.org";
  u.name = "Pat";
  u.versionInstall = 101;
  u.versionCurrent = 202;
  u.session = 33;
  // This and the next value exceed the 32-bit maximum of 2,147,483,647, so a writer or reader that
  // narrows them is caught.
  u.totalPlay = 4'000'000'000LL;
  u.totalTimePlay = 5'000'000'001LL;
  u.totalAdInterstitial = 6;
  u.totalAdRewarded = 7;
  u.totalAdBanner = 8;
  u.abTesting = "C";
  u.source = "store";
  u.live = 9;
  u.liveCountDown = 10;
  // The fractions in this profile (0.5, 1.75, 2.25 and 12.5) are exact in binary, so they can be
  // compared for equality after a round trip.
  u.latencyUser = 0.5f;
  u.level = 11;
  u.rewardStep = 12;
  u.rewardCount = 13;
  u.lastTimeUpdate = "12/22/2026 7:05:09 PM";
  u.fistTimeOpen = "1/2/2025 3:04:05 AM";
  u._isRemovedAds = true;
  u._scaleCoin = 1.75f;
  u._limitedDateTime = 638'000'000'000'000'000LL;
  u.limitedPassTimeCountDown = 2.25;
  u.coin = 14;
  u.totalCoinEarn = 15;
  u.totalCoinSpend = 16;
  u.diamond = 17;
  u.totalDiamondEarn = 18;
  u.totalDiamondSpend = 19;
  u.star = 20;
  u.totalStarEarn = 21;
  u.totalStarSpend = 22;
  u.totalStageUnlocked = 23;
  u.totalPurchased = 24;

  // The index counts from 0 and the id from 1, so index 3 goes with Stage_4.
  auto stage = std::make_shared<StageData>(3, "Stage_4", "Stage 4", "vents", true, true, 6, UnlockType::Gold);
  stage->idThumb = "thumb4";
  stage->count = 2;
  stage->countHit = 3;
  stage->unlockPay = 4;
  stage->totalPlay = 5;
  stage->star = 3;
  stage->process = 80;
  stage->score = 1234;
  stage->combo = 7;
  stage->time = 12.5f;
  stage->totalTimePlay = 99;
  stage->totalRestart = 8;
  stage->totalReborn = 9;
  stage->totalPass = 10;
  stage->totalFail = 11;
  stage->totalComplete = 12;
  // Differs from the unlock type given to the constructor, so swapping the two fields would be
  // noticed.
  stage->unlockBy = UnlockType::Ads;
  g.stages.push_back(stage);

  // The name is left unset on purpose: EveryFieldIsStoredInDeclarationOrder uses this skin to
  // check how an empty text is stored.
  auto skin = std::make_shared<SaveData>();
  skin->id = "Skin_Azure";
  skin->isUnlocked = true;
  skin->count = 3;
  skin->unlockPay = 50;
  g.skins.push_back(skin);
  auto weapon = std::make_shared<SaveData>();
  weapon->id = "Weapon_Knife";
  weapon->isSelected = true;
  g.weapons.push_back(weapon);
  return g;
}

TEST_F(DataTest, EveryFieldIsStoredInDeclarationOrder) {
  // Works on the record graph alone, without a file, so a failure here points at the record
  // descriptions and not at reading or writing.
  const SaveNode root = SaveNode::FromRecord(FullProfile());
  EXPECT_EQ(root.TypeName(), "GameData");
  EXPECT_EQ(FieldNames(root), (std::vector<std::string>{"user", "stages", "skins", "weapons"}));

  const SaveNode& user = *root.Find("user");
  EXPECT_EQ(user.TypeName(), "UserData");
  // The names are compared exactly as they are stored, leading underscores and the spelling
  // fistTimeOpen included. Renaming or moving a field in the record changes the save format and
  // fails here.
  EXPECT_EQ(FieldNames(user), (std::vector<std::string>{"id",
                                                        "email",
                                                        "name",
                                                        "versionInstall",
                                                        "versionCurrent",
                                                        "session",
                                                        "totalPlay",
                                                        "totalTimePlay",
                                                        "totalAdInterstitial",
                                                        "totalAdRewarded",
                                                        "totalAdBanner",
                                                        "abTesting",
                                                        "source",
                                                        "live",
                                                        "liveCountDown",
                                                        "latencyUser",
                                                        "level",
                                                        "rewardStep",
                                                        "rewardCount",
                                                        "lastTimeUpdate",
                                                        "fistTimeOpen",
                                                        "_isRemovedAds",
                                                        "_scaleCoin",
                                                        "_limitedDateTime",
                                                        "limitedPassTimeCountDown",
                                                        "coin",
                                                        "totalCoinEarn",
                                                        "totalCoinSpend",
                                                        "diamond",
                                                        "totalDiamondEarn",
                                                        "totalDiamondSpend",
                                                        "star",
                                                        "totalStarEarn",
                                                        "totalStarSpend",
                                                        "totalStageUnlocked",
                                                        "totalPurchased"}));

  // Shared by both record kinds below: a stage stores these twelve fields first and then its own,
  // while a skin stores only these.
  const std::vector<std::string> saveDataFields{"name",        "id",         "idThumb",     "index",
                                                "description", "unlockType", "unlockPrice", "isUnlocked",
                                                "isSelected",  "count",      "countHit",    "unlockPay"};
  // at() throws on an empty list, which fails the test instead of reading past the end.
  const SaveNode& stage = root.Find("stages")->Items().at(0);
  EXPECT_EQ(stage.TypeName(), "StageData");
  std::vector<std::string> stageFields = saveDataFields;
  for (const char* f :
       {"totalPlay", "star", "process", "score", "combo", "time", "totalTimePlay", "totalRestart",
        "totalReborn", "totalPass", "totalFail", "totalComplete", "unlockBy"}) {
    stageFields.emplace_back(f);
  }
  EXPECT_EQ(FieldNames(stage), stageFields);
  const SaveNode& skin = root.Find("skins")->Items().at(0);
  // Skins keep the plain base type name, while stages are stored under their own.
  EXPECT_EQ(skin.TypeName(), "SaveData");
  EXPECT_EQ(FieldNames(skin), saveDataFields);
  // Texts that hold nothing are stored as none.
  EXPECT_TRUE(skin.Find("name")->IsNull());
}

TEST_F(DataTest, TheSavedFileIsTheEncodedRecordGraphByteForByte) {
  // The save writes straight from the records; the file must be what the graph encodes to.
  GameData g = FullProfile();
  // SaveData takes the bare name and adds the .gd ending itself; the path helper below needs the
  // full file name.
  ASSERT_TRUE(FileExtend::SaveData("GameData", g));
  std::vector<std::uint8_t> onDisk;
  std::string error;
  ASSERT_TRUE(SaveFileIo::ReadAll(FileExtend::FileNameToPath("GameData.gd"), onDisk, error)) << error;
  // Two separate routes to the same bytes are compared: the direct writer behind SaveData, and the
  // graph built by FromRecord and then encoded. A change to one has to be made in the other too.
  EXPECT_EQ(onDisk, SaveFile::Encode(SaveNode::FromRecord(g)));
  // A missing user takes a different path through the writer, so the comparison is repeated for
  // it. The second save replaces the first file.
  g.user.reset();  // a profile of none
  ASSERT_TRUE(FileExtend::SaveData("GameData", g));
  ASSERT_TRUE(SaveFileIo::ReadAll(FileExtend::FileNameToPath("GameData.gd"), onDisk, error)) << error;
  EXPECT_EQ(onDisk, SaveFile::Encode(SaveNode::FromRecord(g)));
}

TEST_F(DataTest, FullProfileComesBackUnchanged) {
  const GameData original = FullProfile();
  ASSERT_TRUE(FileExtend::SaveData("GameData", original));
  LogCapture log;
  const auto loaded = FileExtend::LoadData<GameData>("GameData");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(log.Contains("[LoadData] Done: GameData"));
  // Every value differs from its default, so a field the reader skips shows up here.
  EXPECT_EQ(SaveNode::FromRecord(*loaded), SaveNode::FromRecord(original));
  // A field left out of the record description would be missing from both graphs and go unnoticed
  // above, so a few values are also read straight from the loaded objects.
  EXPECT_EQ(loaded->user->totalPlay, 4'000'000'000LL);
  EXPECT_EQ(loaded->user->lastTimeUpdate, "12/22/2026 7:05:09 PM");
  EXPECT_EQ(loaded->stages.at(0)->unlockBy, UnlockType::Ads);
  EXPECT_FLOAT_EQ(loaded->stages.at(0)->time, 12.5f);
  EXPECT_EQ(loaded->skins.at(0)->unlockPay, 50);
}

// The save is built by hand with a single user field and no lists, standing for a file written
// before the other fields existed.
TEST_F(DataTest, OlderSaveKeepsDefaultsOfWhatItLacks) {
  SaveNode user = SaveNode::MakeRecord("UserData");
  user.Put("coin", 50);
  SaveNode root = SaveNode::MakeRecord("GameData");
  root.Add("user", std::move(user));
  std::string error;
  ASSERT_TRUE(SaveFile::Write(File("GameData.gd"), root, error)) << error;

  const auto loaded = FileExtend::LoadData<GameData>("GameData");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->user->coin, 50);
  // These defaults are not zero (15, 1 and 1.0), which shows that lacking fields are left as
  // constructed and not cleared.
  EXPECT_EQ(loaded->user->live, 15);
  EXPECT_EQ(loaded->user->totalStageUnlocked, 1);
  EXPECT_FLOAT_EQ(loaded->user->_scaleCoin, 1.0f);
  EXPECT_TRUE(loaded->stages.empty());
}

TEST_F(DataTest, SaveWithNoProfileReadsAsNone) {
  SaveNode root = SaveNode::MakeRecord("GameData");
  // A user stored as null is not the same as a user that is absent: null replaces the default user
  // with none, while an absent one would leave the default in place.
  root.Add("user", SaveNode::MakeNull());
  std::string error;
  ASSERT_TRUE(SaveFile::Write(File("GameData.gd"), root, error)) << error;
  const auto loaded = FileExtend::LoadData<GameData>("GameData");
  // The load as a whole still succeeds, so callers get a profile and have to check its user before
  // using it.
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->user, nullptr);
}

TEST_F(DataTest, ShorterSaveOverLongerOneStillLoads) {
  GameData big = FullProfile();
  // Copies the one stage fifty times, giving 51 stages, to make the old save clearly longer than
  // the empty profile.
  for (int i = 0; i < 50; ++i) big.stages.push_back(std::make_shared<StageData>(*big.stages.front()));
  std::vector<std::uint8_t> longer = SaveFile::Encode(SaveNode::FromRecord(big));
  const std::vector<std::uint8_t> shorter = SaveFile::Encode(SaveNode::FromRecord(GameData{}));
  // Guards the copy below, which would run past the end of the old bytes if the new save were the
  // longer one.
  ASSERT_LT(shorter.size(), longer.size());
  // The old file's tail stays behind the new record, as an in-place overwrite would leave it.
  std::copy(shorter.begin(), shorter.end(), longer.begin());
  datatest::WriteBytes(File("GameData.gd"), longer);

  const auto loaded = FileExtend::LoadData<GameData>("GameData");
  ASSERT_TRUE(loaded);
  // The result is the short profile: reading ends with the first record, and bytes left behind it
  // do not count as damage.
  EXPECT_TRUE(loaded->stages.empty());
}

TEST_F(DataTest, MissingSaveIsNotFoundAndNotCreated) {
  LogCapture log;
  // A missing file has its own message and is not treated as a damaged one.
  EXPECT_EQ(FileExtend::LoadData<GameData>("GameData"), nullptr);
  EXPECT_TRUE(log.Contains("[LoadData] Error GameData NOT found"));
  EXPECT_FALSE(std::filesystem::exists(File("GameData.gd")));
}

// Each of these loads as none with the load error, stays on disk byte for byte, and is copied
// beside itself so the next save cannot destroy what support may still recover.
TEST_F(DataTest, UnreadableSavesLoadAsNoneAndStayOnDisk) {
  const std::vector<std::uint8_t> good = SaveFile::Encode(SaveNode::FromRecord(FullProfile()));
  std::vector<std::uint8_t> flipped = good;
  // XOR with a non-zero value is certain to change the byte, while the length of the file stays
  // the same.
  flipped[flipped.size() / 2] ^= 0x5a;
  // This graph and the two after it encode to well-formed files; only their content does not fit
  // the records. Here the root is a UserData where a GameData is wanted.
  SaveNode wrongRoot = SaveNode::MakeRecord("UserData");
  wrongRoot.Put("coin", 1);
  SaveNode wrongKind = SaveNode::MakeRecord("GameData");
  SaveNode badUser = SaveNode::MakeRecord("UserData");
  // Text in a field that holds a number.
  badUser.Put("coin", std::string("lots"));
  wrongKind.Add("user", std::move(badUser));
  SaveNode wrongItem = SaveNode::MakeRecord("GameData");
  SaveNode items = SaveNode::MakeList();
  // A list entry of a record type that is not a stage.
  items.Push(SaveNode::MakeRecord("UserData"));
  wrongItem.Add("stages", std::move(items));
  std::vector<std::uint8_t> garbage(300);
  // A fixed pattern wrapped to 8 bits, so each run reads the same bytes: 7, 138, then 269 - 256 =
  // 13, and so on.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The first five rows are damaged at the byte level, the last three decode but hold the wrong
  // types. The caller sees no difference: each gives none, the same log line and a copy.
  const std::vector<Case> cases = {
      {"zero-length", {}},
      {"garbage", garbage},
      {"truncated header", std::vector<std::uint8_t>(good.begin(), good.begin() + 10)},
      {"truncated payload", std::vector<std::uint8_t>(good.begin(), good.end() - 5)},
      {"one flipped byte", flipped},
      {"root of another type", SaveFile::Encode(wrongRoot)},
      {"field of the wrong kind", SaveFile::Encode(wrongKind)},
      {"stage of another type", SaveFile::Encode(wrongItem)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    datatest::WriteBytes(File("GameData.gd"), c.bytes);
    // Clears the copy left by the row before, so the one compared below was made by this load.
    // Removing a file that is not there is no error.
    std::filesystem::remove(File("GameData.gd.bad"));
    LogCapture log;
    EXPECT_EQ(FileExtend::LoadData<GameData>("GameData"), nullptr);
    EXPECT_TRUE(log.Contains("[LoadData]: Exception: GameData "));
    EXPECT_EQ(datatest::ReadBytes(File("GameData.gd")), c.bytes);
    EXPECT_EQ(datatest::ReadBytes(File("GameData.gd.bad")), c.bytes);
  }
}

TEST_F(DataTest, BadCopiesFollowNoLinkAndTheLastThreeAreKept) {
  namespace fs = std::filesystem;
  // The last character is the number of the save, so copies can be told apart: damaged(3) reads
  // bad3.
  const auto damaged = [](int n) {
    return std::vector<std::uint8_t>{'b', 'a', 'd', static_cast<std::uint8_t>('0' + n)};
  };
  const std::vector<std::uint8_t> secret{'k', 'e', 'e', 'p'};
  struct Case {
    const char* what;
    const char* linkName;  // a link planted at this name, to the victim file; "" for none
    int loads;             // damaged saves read one after the other
  };
  // Three loads are the fewest that fill the newest name and both older ones, so the links planted
  // at older names are reached while the copies move along. Four loads are the fewest that push
  // one out.
  const Case cases[] = {
      {"one damaged save", "", 1},
      {"four damaged saves keep the last three", "", 4},
      {"a link at the copy's name", "GameData.gd.bad", 1},
      {"a link at an older copy's name", "GameData.gd.bad.1", 3},
      {"a link at the oldest copy's name", "GameData.gd.bad.2", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also clears links planted by the row before: remove takes away the link itself and leaves
    // its target alone.
    for (const char* name :
         {"GameData.gd.bad", "GameData.gd.bad.1", "GameData.gd.bad.2", "GameData.gd.bad.3"})
      fs::remove(File(name));
    const std::string victim = File("victim.txt");
    datatest::WriteBytes(victim, secret);
    if (*c.linkName != 0) fs::create_symlink(victim, File(c.linkName));
    // Each load moves the earlier copies one name further. After four loads .bad holds bad4,
    // .bad.1 holds bad3, .bad.2 holds bad2, and bad1 is gone.
    for (int n = 1; n <= c.loads; ++n) {
      datatest::WriteBytes(File("GameData.gd"), damaged(n));
      EXPECT_EQ(FileExtend::LoadData<GameData>("GameData"), nullptr);
    }
    EXPECT_EQ(datatest::ReadBytes(victim), secret) << "the link's target is untouched";
    // The newest copy must be a regular file holding the latest bytes. Writing through a planted
    // link would have changed the victim checked above.
    EXPECT_EQ(datatest::ReadBytes(File("GameData.gd.bad")), damaged(c.loads));
    EXPECT_FALSE(fs::is_symlink(File("GameData.gd.bad")));
    for (int older = 1; older <= 2; ++older) {
      const std::string name = File("GameData.gd.bad." + std::to_string(older));
      // An older name is filled only after enough loads: with three loads, .bad.2 holds damaged(3
      // - 2), the first save, while with one load neither older name has a copy.
      if (c.loads - older >= 1) {
        EXPECT_EQ(datatest::ReadBytes(name), damaged(c.loads - older)) << name;
      } else if (!fs::is_symlink(name)) {
        // Reached only when the name is not a link, since a link planted at .bad may itself have
        // been moved on to an older name.
        EXPECT_FALSE(fs::exists(name)) << name;
      }
    }
    EXPECT_FALSE(fs::exists(File("GameData.gd.bad.3"))) << "no fourth copy";
  }
}

TEST_F(DataTest, HugeSaveIsRefusedUnread) {
  { std::ofstream make(File("GameData.gd"), std::ios::binary); }
  // One byte over the limit. The file has to exist before it can be resized, so the block above
  // creates it and closes it first.
  std::filesystem::resize_file(File("GameData.gd"), SaveFile::MaxFileBytes + 1);  // sparse
  LogCapture log;
  EXPECT_EQ(FileExtend::LoadData<GameData>("GameData"), nullptr);
  EXPECT_TRUE(log.Contains("[LoadData]: Exception: GameData "));
  EXPECT_EQ(std::filesystem::file_size(File("GameData.gd")), SaveFile::MaxFileBytes + 1);
  // Unlike the damaged saves in the tests above, an oversized file gets no copy beside it, though
  // the log line is the same.
  EXPECT_FALSE(std::filesystem::exists(File("GameData.gd.bad")));
}

TEST_F(DataTest, SaveLogsDoneWithTimeOnlyWhenReplacing) {
  LogCapture log;
  ASSERT_TRUE(FileExtend::SaveData("GameData", GameData{}));
  EXPECT_TRUE(log.Contains("[SaveData] Done: GameData\n" + File("GameData.gd")));
  // Drops the first message so that the next check can only match the second save.
  log.Clear();
  ASSERT_TRUE(FileExtend::SaveData("GameData", GameData{}));
  // The two messages differ right after the name: a new file is followed by a line break and the
  // path, a replaced one by the time.
  EXPECT_TRUE(log.Contains("[SaveData] Done: GameData " + datatest::NowText() + "\n"));
}

TEST_F(DataTest, FailedSaveLeavesThePreviousProfile) {
  ASSERT_TRUE(FileExtend::SaveData("GameData", FullProfile()));
  // The full profile is what must survive; the save that fails below would write an empty one.
  const auto before = datatest::ReadBytes(File("GameData.gd"));
  // Lets the other steps proceed and breaks the write after half of its bytes: a write of 1000
  // bytes would fail after 500.
  SaveFileIo::SetFaultHook([](SaveFileIo::Step step, std::size_t bytes) {
    return step == SaveFileIo::Step::Write ? SaveFileIo::Fault::FailAfter(bytes / 2)
                                           : SaveFileIo::Fault::Proceed();
  });
  LogCapture log;
  EXPECT_FALSE(FileExtend::SaveData("GameData", GameData{}));
  // The hook is set for the whole process, so it is removed as soon as the failing save is over.
  // The check above is an EXPECT so that this line is still reached when it fails.
  SaveFileIo::SetFaultHook({});
  EXPECT_TRUE(log.Contains("[SaveData] Exception: GameData "));
  // Half-written data must not reach the file under its real name.
  EXPECT_EQ(datatest::ReadBytes(File("GameData.gd")), before);
}

TEST_F(DataTest, RawBytesAndJsonFiles) {
  const std::string path = File("shots/today/pic.bin");
  std::optional<FileStatus> status;
  LogCapture log;
  const std::vector<std::uint8_t> bytes{1, 2, 3, 250};
  // The listener is called before Save returns, so the status can be checked on the next line
  // without stepping frames.
  FileExtend::Save([&status](FileStatus s) { status = s; }, path, bytes);
  EXPECT_EQ(status, FileStatus::Success);
  EXPECT_EQ(datatest::ReadBytes(path), bytes);
  std::string shown = path;
  // The log shows the path with backslashes, so the expected text is converted to match.
  std::replace(shown.begin(), shown.end(), '/', '\\');
  EXPECT_TRUE(log.Contains("Saved Data to: " + shown));
  FileExtend::Save({}, path, std::vector<std::uint8_t>{9});  // no listener: still written
  // One byte where there were four: the file is replaced as a whole, with no old tail left behind.
  EXPECT_EQ(datatest::ReadBytes(path), std::vector<std::uint8_t>{9});
  // A folder that cannot be made reaches the caller.
  EXPECT_THROW(FileExtend::Save({}, File("shots/today/pic.bin/inside.bin"), bytes), std::exception);

  GameConfig config;
  config.easyStage = 7;
  FileExtend::SaveItemJson(config, File("config.json"));
  const auto text = datatest::ReadBytes(File("config.json"));
  // The blank after the colon is part of the expected layout of the written JSON.
  EXPECT_NE(std::string(text.begin(), text.end()).find("\"easyStage\": 7"), std::string::npos);
  EXPECT_TRUE(log.Contains("File created: " + File("config.json")));
  // A folder that does not exist makes SaveItemJson throw.
  EXPECT_THROW(FileExtend::SaveItemJson(config, File("no/such/folder/config.json")), std::exception);
}

// A profile the game wrote after four stages (tests/game/data/saved): it still loads, and saving
// what was loaded gives back the same bytes, so stored profiles keep their file and their fields.
TEST_F(DataTest, AProfileWrittenByAnEarlierBuildLoadsAndSavesBackByteForByte) {
  // LURK_SOURCE_DIR has to be a string literal, as it is joined with the path at compile time. The
  // stored file is only read; the test works on a copy in its own folder.
  const auto stored = datatest::ReadBytes(LURK_SOURCE_DIR "/tests/game/data/saved/GameData.gd");
  // Stops here if the stored profile was not found, before an empty file is taken for a save.
  ASSERT_FALSE(stored.empty());
  datatest::WriteBytes(File("GameData.gd"), stored);
  const auto loaded = FileExtend::LoadData<GameData>("GameData");
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(loaded->user);
  EXPECT_EQ(loaded->user->coin, 70);
  EXPECT_EQ(loaded->user->star, 9);
  EXPECT_EQ(loaded->user->totalPlay, 4);
  EXPECT_EQ(loaded->user->fistTimeOpen, "12/26/2026 8:30:57 AM");
  ASSERT_FALSE(loaded->stages.empty());
  EXPECT_EQ(loaded->stages.front()->id, "Stage_1");
  EXPECT_EQ(loaded->stages.front()->score, 655);
  ASSERT_TRUE(FileExtend::SaveData("GameData", *loaded));
  // Stricter than loading: adding, renaming or reordering a stored field changes these bytes and
  // fails here, even when the old profile can still be read.
  EXPECT_EQ(datatest::ReadBytes(File("GameData.gd")), stored);
}

// Data file names are plain names in the data folder: anything else is refused on save and load,
// and nothing is written anywhere.
TEST_F(DataTest, DataFileNamesThatAreNotPlainAreRefused) {
  // The folder above the data folder is where ../escape would end up if it were accepted.
  const auto outside = folder.parent_path();
  // Covers climbing out, subfolders with either kind of slash, an absolute path and the empty
  // name. Two dots are refused even inside a name, as in a..b.
  for (const char* name : {"../escape", "a/b", "..", "", "/tmp/x", "a\\b", "a..b"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    // An empty path is how a refused name is reported.
    EXPECT_EQ(FileExtend::DataFilePath(name), "");
    EXPECT_FALSE(FileExtend::SaveData(name, GameData{}));
    EXPECT_TRUE(log.Contains(std::string("[SaveData] Exception: ") + name));
    EXPECT_EQ(FileExtend::LoadData<GameData>(name), nullptr);
    // Gives no result to check; an exception thrown here for a refused name would fail the test.
    FileExtend::DeleteData(name);
  }
  EXPECT_FALSE(std::filesystem::exists(outside / "escape.gd"));
  // Holds only if loading left no .bad copy for these names either.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(DataTest, DeleteDataRemovesOnlyTheNamedFile) {
  ASSERT_TRUE(FileExtend::SaveData("GameData", GameData{}));
  // A neighbour in the same folder, to show that deleting goes by the exact name.
  datatest::WriteBytes(File("keep.txt"), {'x'});
  LogCapture log;
  FileExtend::DeleteData("GameData");
  FileExtend::DeleteData("GameData");  // already gone: nothing to say
  EXPECT_FALSE(std::filesystem::exists(File("GameData.gd")));
  EXPECT_TRUE(std::filesystem::exists(File("keep.txt")));
  // The capture spans both calls, so a delete that succeeds is as silent as one that finds
  // nothing.
  EXPECT_FALSE(log.Contains("Delete"));
}

TEST_F(DataTest, CompactStageListCarriesTheDescriptiveFields) {
  auto stage =
      std::make_shared<StageData>(4, "Stage_5", "Stage 5", "short tasks", false, false, 8, UnlockType::Star);
  // Progress, not description: it is set so that the last check can show it does not travel with
  // the compact list.
  stage->star = 2;
  // The null entry is skipped: two go in and one comes out.
  const CloudStages cloud({stage, nullptr});
  EXPECT_EQ(cloud.time_created, datatest::NowText());
  ASSERT_EQ(cloud.list.size(), 1u);
  EXPECT_TRUE(cloud.list[0].publish);
  // Starts from defaults, so the values checked below can only have come from the compact entry.
  StageData other;
  CloudStages::UpdateToStageData(other, cloud.list[0]);
  EXPECT_EQ(other.id, "Stage_5");
  EXPECT_EQ(other.index, 4);
  EXPECT_EQ(other.description, "short tasks");
  EXPECT_EQ(other.unlockPrice, 8);
  // The source stage had 2 stars; the target keeps its own 0, so applying a compact list does not
  // overwrite a player's progress.
  EXPECT_EQ(other.star, 0);
}

}  // namespace
}  // namespace lurk
