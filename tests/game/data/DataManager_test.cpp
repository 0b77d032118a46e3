// The data manager in a running world: loading at start, the play-session bookkeeping, the save
// points, the start-up routine, the data reset and the missing-instance error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/Settings.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/FileExtend.h"
#include "game/ui/UIManager.h"

namespace lurk {
namespace {

// The tests run the data manager inside a small world: a Launch builds the scene, the first Step
// performs the load, and a pause, a quit or a direct Save writes GameData.gd into the test's own
// folder. A second Launch over the same folder stands for the next run of the game. Profile and
// catalogues are reached through static members of DataManager, so a test has to step the world
// before it reads them. Captured log text shows which branch a load took. Runner adds nothing to
// Component; it gives a test something to start a routine on.
struct Runner : Component {};

// One launch of the game: a world with the state machine and the data manager on the shipped
// catalogue data, as the main scene has them. Destroying it is quitting without the quit save.
struct Launch {
  // Building the scene does not load the profile; that waits for the first Step, so a test can
  // still add listeners or change the manager in between. With false the manager gets no
  // catalogues, which is how the give-up path is reached.
  explicit Launch(bool withCatalogues = true) {
    GameObject* flow = world.scene().CreateGameObject("GameStateManager");
    flow->AddComponent<GameStateManager>();
    GameObject* data = world.scene().CreateGameObject("DataManager");
    manager = data->AddComponent<DataManager>();
    if (withCatalogues) {
      EXPECT_TRUE(manager->LoadPackagedCatalogues());
    }
    runner = world.scene().CreateGameObject("Runner")->AddComponent<Runner>();
  }
  // The world outlives both pointers below, which point to components living in its scene; they
  // must not be used once the Launch is gone.
  World world;
  DataManager* manager = nullptr;
  Runner* runner = nullptr;
};

class DataManagerTest : public datatest::DataTest {
 protected:
  // The busy flag is static and one test sets it by hand, so it is cleared on both sides of a
  // test. In TearDown this happens while the fixture's world still exists, because the base class
  // destroys it.
  void SetUp() override {
    DataTest::SetUp();
    GameStateManager::isBusy = false;
  }
  void TearDown() override {
    GameStateManager::isBusy = false;
    DataTest::TearDown();
  }
  // Looks at the main save only; a .bad copy beside it does not count.
  bool SaveExists() const { return std::filesystem::exists(File("GameData.gd")); }
};

TEST_F(DataManagerTest, FirstLaunchCreatesAProfileAndQuitSavesIt) {
  LogCapture log;
  Launch run;
  std::vector<std::shared_ptr<GameData>> loaded;
  // The listener has to be added before the Step, since the load and its one announcement both
  // happen inside that frame.
  DataManager::OnLoaded.Add(
      {&loaded, [&loaded](const std::shared_ptr<GameData>& g) { loaded.push_back(g); }});
  EXPECT_EQ(DataManager::UserData(), nullptr);
  run.world.Step();

  EXPECT_TRUE(log.Contains("[LoadData] Error GameData NOT found"));
  EXPECT_TRUE(log.Contains("CreateData in "));
  ASSERT_EQ(loaded.size(), 1u);
  // Compares pointers: listeners receive the very profile object the manager holds, not a copy.
  EXPECT_EQ(loaded[0], DataManager::gameData);
  const UserData* user = DataManager::UserData();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->session, 1);
  EXPECT_EQ(user->totalTimePlay, 1);
  EXPECT_TRUE(DataManager::IsFirstTime);
  EXPECT_EQ(DataManager::CurrentStage()->id, "Stage_1");
  EXPECT_EQ(DataManager::CurrentWeapon()->weaponId, "hands");
  EXPECT_EQ(DataManager::GameConfig()->rewardCount, 5);
  EXPECT_FALSE(SaveExists());  // nothing is written until a save point

  run.world.SendApplicationQuit();
  EXPECT_TRUE(SaveExists());
  EXPECT_TRUE(log.Contains("Save cloud is not implement!"));
}

// Follows the session rule around its limit of 15 * 60 = 900 seconds: 899 seconds away leaves the
// session at 1, 900 makes it 2, and a whole day (86400) still adds just one.
TEST_F(DataManagerTest, RelaunchCountsASessionOnlyAfterFifteenMinutes) {
  struct Case {
    double away;
    int session;
  };
  for (const Case& c : {Case{600, 1}, Case{899, 1}, Case{900, 2}, Case{86400, 2}}) {
    SCOPED_TRACE(c.away);
    // Without this the second case would find the save of the first one and its first launch would
    // no longer create a profile. The clock is not put back between cases; only the time between
    // the two launches matters.
    std::filesystem::remove(File("GameData.gd"));
    {
      // The inner scope destroys the first world before the second is built, so what the relaunch
      // knows can come only from the file.
      Launch first;
      first.world.Step();
      first.world.SendApplicationQuit();
    }
    datatest::AdvanceClock(c.away);
    LogCapture log;
    Launch again;
    again.world.Step();
    EXPECT_TRUE(log.Contains("[LoadData] Done: GameData"));
    EXPECT_TRUE(log.Contains("LoadData in "));
    EXPECT_EQ(DataManager::UserData()->session, c.session);
    EXPECT_FALSE(DataManager::IsFirstTime);
    // Stays at 1 in all four cases, even where the session count goes up.
    EXPECT_EQ(DataManager::UserData()->totalTimePlay, 1);
    EXPECT_EQ(DataManager::UserData()->versionInstall, UIManager::BundleVersion());
    EXPECT_EQ(DataManager::UserData()->versionCurrent, UIManager::BundleVersion());
  }
}

// Stages, skins and weapons are saved and restored through one table: each keeps its own progress
// under its own list of the file, and none borrows another's.
TEST_F(DataManagerTest, EachCatalogueKeepsItsOwnProgressAcrossARelaunch) {
  std::string stage, skin, weapon;
  {
    Launch run;
    run.world.Step();
    stage = DataManager::StagesAsset->list[3]->id;
    skin = DataManager::SkinsAsset->list[2]->id;
    weapon = DataManager::WeaponsAsset->list[1]->id;
    // Three different amounts at three different positions, so a list saved or restored under
    // another's name would show up as a wrong number.
    DataManager::StagesAsset->list[3]->unlockPay = 1;
    DataManager::SkinsAsset->list[2]->unlockPay = 2;
    DataManager::WeaponsAsset->list[1]->unlockPay = 3;
    DataManager::Save(true);
  }
  // Returns -1 when the id is not in the list, which keeps "absent" apart from an item that is
  // present with nothing paid (0). Null entries are skipped.
  const auto paid = [](const auto& list, const std::string& id) {
    for (const auto& item : list)
      if (item && item->id == id) return item->unlockPay;
    return -1;
  };
  {
    // Reads the file directly while no manager exists, so a fault in saving can be told from one
    // in restoring.
    const auto saved = FileExtend::LoadData<GameData>("GameData");
    ASSERT_TRUE(saved);
    EXPECT_EQ(paid(saved->stages, stage), 1);
    EXPECT_EQ(paid(saved->skins, skin), 2);
    EXPECT_EQ(paid(saved->weapons, weapon), 3);
    EXPECT_EQ(paid(saved->skins, weapon), -1);
    EXPECT_EQ(paid(saved->weapons, skin), -1);
  }
  Launch again;
  again.world.Step();
  EXPECT_EQ(paid(DataManager::StagesAsset->list, stage), 1);
  EXPECT_EQ(paid(DataManager::SkinsAsset->list, skin), 2);
  EXPECT_EQ(paid(DataManager::WeaponsAsset->list, weapon), 3);
}

// Writes one example of each kind of progress, then checks it twice: first in the file, then in a
// relaunched game. List positions count from 0 and stage ids from 1, so stages[2] is Stage_3 and
// stages[5] is Stage_6.
TEST_F(DataManagerTest, ProgressSurvivesARelaunch) {
  {
    Launch run;
    run.world.Step();
    auto& stages = DataManager::StagesAsset->list;
    stages[2]->isUnlocked = true;
    stages[2]->star = 3;
    stages[2]->totalPlay = 4;
    stages[5]->unlockPay = 2;  // partly paid, still locked
    stages[7]->totalPlay = 9;  // locked and unpaid: not saved
    // With an argument, CurrentStage selects the stage; without one it returns the selected stage.
    // CurrentSkin and totalCoin below are used as setters in the same way.
    DataManager::CurrentStage(stages[2]);
    auto& skins = DataManager::SkinsAsset->list;
    skins[4]->isUnlocked = true;
    DataManager::CurrentSkin(skins[4]);
    DataManager::UserData()->totalCoin(250);
    DataManager::Save(true);
  }
  std::string error;
  // What the file holds: unlocked or partly paid stages only.
  {
    const auto saved = FileExtend::LoadData<GameData>("GameData");
    ASSERT_TRUE(saved);
    std::vector<std::string> ids;
    for (const auto& s : saved->stages) ids.push_back(s->id);
    // Stage_1 is in the file although the test never touched it, and the stage at position 7 is
    // missing despite its nine plays, because plays alone do not qualify a stage for saving.
    EXPECT_EQ(ids, (std::vector<std::string>{"Stage_1", "Stage_3", "Stage_6"}));
    EXPECT_EQ(saved->skins.size(), 2u);
  }
  Launch again;
  again.world.Step();
  const auto& stages = DataManager::StagesAsset->list;
  EXPECT_TRUE(stages[2]->isUnlocked);
  EXPECT_EQ(stages[2]->star, 3);
  EXPECT_EQ(stages[5]->unlockPay, 2);
  // The nine plays were never written, so the relaunch shows the shipped value.
  EXPECT_EQ(stages[7]->totalPlay, 0);
  EXPECT_EQ(DataManager::CurrentStage()->id, "Stage_3");
  // The shipped data selects no skin, so the one the player equipped (the fifth) is current again.
  EXPECT_TRUE(DataManager::SkinsAsset->list[4]->isSelected);
  EXPECT_FALSE(DataManager::SkinsAsset->list[0]->isSelected);
  EXPECT_EQ(DataManager::CurrentSkin()->id, DataManager::SkinsAsset->list[4]->id);
  EXPECT_TRUE(DataManager::SkinsAsset->list[4]->isUnlocked);
  EXPECT_EQ(DataManager::UserData()->coin, 250);
  // The star total is recomputed at load and booked as earned.
  EXPECT_EQ(DataManager::UserData()->star, 3);
  // Stage_1 and Stage_3. Stage_6 came back with its part payment but remains locked and is not
  // counted.
  EXPECT_EQ(DataManager::UserData()->TotalStageUnlocked(), 2);
}

TEST_F(DataManagerTest, BackgroundSavesUnlessAnAdvertisementIsOnScreen) {
  Launch run;
  run.world.Step();
  // The state machine hears of the pause first and turns its busy flag on; still a save.
  run.world.SendApplicationPause(true);
  EXPECT_TRUE(SaveExists());
  run.world.SendApplicationPause(false);
  // The file of the first pause has to go, or the checks below would find it and say nothing about
  // the later pauses.
  std::filesystem::remove(File("GameData.gd"));

  GameStateManager::isBusy = true;  // an advertisement is on screen
  // Here the flag is already up for a whole frame before the pause arrives, unlike above, where
  // the pause itself raises it. That difference decides whether the save is made.
  run.world.Step();
  LogCapture log;
  run.world.SendApplicationPause(true);
  EXPECT_FALSE(SaveExists());
  run.world.SendApplicationPause(false);
  GameStateManager::isBusy = false;
  run.world.Step();

  // The flag is down again and a frame has passed, so this switch is the only thing left that can
  // hold the save back.
  run.manager->saveOnPause = false;
  run.world.SendApplicationPause(true);
  EXPECT_FALSE(SaveExists());
  run.world.SendApplicationPause(false);

  run.manager->saveOnQuit = false;
  run.world.SendApplicationQuit();
  EXPECT_FALSE(SaveExists());
}

// An unreadable file is copied to GameData.gd.bad and left in place while the game runs on a new
// profile. The next save replaces the main file, and the copy keeps the old bytes.
TEST_F(DataManagerTest, UnreadableSaveStartsAFreshProfileAndStaysUntilTheNextSave) {
  const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  datatest::WriteBytes(File("GameData.gd"), junk);
  LogCapture log;
  Launch run;
  run.world.Step();
  EXPECT_TRUE(log.Contains("[LoadData]: Exception: GameData "));
  EXPECT_TRUE(log.Contains("CreateData in "));
  EXPECT_EQ(DataManager::UserData()->session, 1);
  EXPECT_EQ(datatest::ReadBytes(File("GameData.gd")), junk);
  EXPECT_EQ(datatest::ReadBytes(File("GameData.gd.bad")), junk);
  run.world.SendApplicationQuit();
  EXPECT_NE(datatest::ReadBytes(File("GameData.gd")), junk);
  EXPECT_EQ(datatest::ReadBytes(File("GameData.gd.bad")), junk);
}

TEST_F(DataManagerTest, SaveWithoutAProfileKeepsTheFreshOneWithoutASession) {
  SaveNode root = SaveNode::MakeRecord("GameData");
  // The tree is built by hand and written through SaveFile, giving a well-formed file whose user
  // is null but whose stage list has one entry.
  root.Add("user", SaveNode::MakeNull());
  SaveNode stages = SaveNode::MakeList();
  StageData third;
  third.id = "Stage_3";
  third.isUnlocked = true;
  stages.Push(SaveNode::FromRecord(third));
  root.Add("stages", std::move(stages));
  std::string error;
  ASSERT_TRUE(SaveFile::Write(File("GameData.gd"), root, error)) << error;
  LogCapture log;
  Launch run;
  run.world.Step();
  EXPECT_TRUE(log.Contains("LoadData in "));
  // The file itself loads, so the path that creates a profile and starts session 1 is not taken:
  // the profile in memory stays as it was, with session 0.
  EXPECT_EQ(DataManager::UserData()->session, 0);
  EXPECT_TRUE(DataManager::IsFirstTime);
  EXPECT_TRUE(DataManager::StagesAsset->list[2]->isUnlocked);  // the stages still merge
}

// Saves with hostile values in any field either load or are refused; none takes the game down.
TEST_F(DataManagerTest, HostileFieldValuesNeverCrashTheLoad) {
  // A filled profile to derive the bad files from. The same skin id goes in three times, so the
  // loads also meet duplicates.
  GameData full;
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_shared<StageData>(i, "Stage_" + std::to_string(i + 1), "S", "", false, true, 0,
                                         UnlockType::Star);
    full.stages.push_back(s);
    auto k = std::make_shared<SaveData>();
    k->id = "Skin_Azure";
    full.skins.push_back(k);
  }
  const SaveNode base = SaveNode::FromRecord(full);
  // Missing, negative, oversized, not-a-number, text and nested values: whatever type a field
  // expects, several of these are of the wrong type or out of range.
  const SaveNode hostile[] = {SaveNode::MakeNull(),         SaveNode::MakeInt(-1),
                              SaveNode::MakeInt(INT64_MAX), SaveNode::MakeFloat(std::nan("")),
                              SaveNode::MakeString("z"),    SaveNode::MakeRecord("GameData")};
  // Every field of the profile and of the first stage, with every hostile value.
  auto mutate = [&](const std::string& path, std::size_t field, const SaveNode& value) {
    SaveNode root = SaveNode::MakeRecord("GameData");
    for (const auto& [name, node] : base.Fields()) {
      if (name == "user" && path == "user") {
        SaveNode user = SaveNode::MakeRecord("UserData");
        for (std::size_t i = 0; i < node.Fields().size(); ++i) {
          user.Add(node.Fields()[i].first, i == field ? value : node.Fields()[i].second);
        }
        root.Add(name, std::move(user));
      } else if (name == "stages" && path == "stage") {
        SaveNode list = SaveNode::MakeList();
        SaveNode stage = SaveNode::MakeRecord("StageData");
        const SaveNode& first = node.Items()[0];
        for (std::size_t i = 0; i < first.Fields().size(); ++i) {
          stage.Add(first.Fields()[i].first, i == field ? value : first.Fields()[i].second);
        }
        list.Push(std::move(stage));
        root.Add(name, std::move(list));
      } else {
        root.Add(name, node);
      }
    }
    return root;
  };
  // Many of these loads are expected to complain, so the log is limited to errors for the loop and
  // set back to Info after it.
  Log::SetLevel(LogLevel::Error);
  Launch run;
  run.world.Step();
  int loaded = 0;
  int refused = 0;
  int n = 0;
  for (const char* path : {"user", "stage"}) {
    // Only the number of fields is taken from the sample; mutate finds the field again by the same
    // position.
    const SaveNode& sample =
        path == std::string("user") ? *base.Find("user") : base.Find("stages")->Items()[0];
    for (std::size_t field = 0; field < sample.Fields().size(); ++field) {
      for (const SaveNode& value : hostile) {
        // Encode builds a valid file around the bad value, so the load gets as far as the field
        // instead of stopping at a damaged file.
        datatest::WriteBytes(File("GameData.gd"), SaveFile::Encode(mutate(path, field, value)));
        DataManager::Load();  // a later load re-reads the file into the same catalogues
        ASSERT_NE(DataManager::UserData(), nullptr);
        (std::filesystem::exists(File("GameData.gd.bad")) ? refused : loaded)++;
        // The .bad file is the sign that a load was refused, so it must be gone before the next
        // round or that round would be counted as refused too.
        std::filesystem::remove(File("GameData.gd.bad"));
        // The profile's guarded reads and a save still work on whatever was accepted.
        UserData& user = *DataManager::UserData();
        user.scaleCoin();
        user.limitedDateTime();
        user.TotalStageUnlocked();
        user.totalCoin(user.coin + 5);
        DataManager::CurrentStage();
        // Saves on rounds 25, 50 and so on, to keep the test quick. The next round writes its own
        // file over the result.
        if (++n % 25 == 0) DataManager::Save(false);
      }
    }
  }
  Log::SetLevel(LogLevel::Info);
  // Both outcomes must occur; if all the values were accepted, or all refused, one of the two
  // paths would go untested.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

TEST_F(DataManagerTest, SecondLoadReusesTheCatalogues) {
  Launch run;
  run.world.Step();
  const std::shared_ptr<StagesAsset> stages = DataManager::StagesAsset;
  const std::shared_ptr<GameData> firstProfile = DataManager::gameData;
  // The working catalogue shares its items with the catalogue data.
  EXPECT_EQ(stages->list[0], run.manager->stagesAsset->list[0]);
  LogCapture log;
  DataManager::Load();
  EXPECT_TRUE(log.Contains("stageDatas is not NULL"));
  EXPECT_TRUE(log.Contains("SkinsAsset is not NULL"));
  EXPECT_TRUE(log.Contains("WeaponsAsset is not NULL"));
  EXPECT_EQ(DataManager::StagesAsset, stages);
  // The catalogue object survives a second load but the profile object is replaced, so code that
  // keeps a GameData pointer across Load is holding the old profile.
  EXPECT_NE(DataManager::gameData, firstProfile);
}

// The fixture's world has no data manager in it. Load raises in that state, while Save,
// GameConfig, CurrentStage and DoLoad return quietly.
TEST_F(DataManagerTest, WithoutAnInstance) {
  EXPECT_EQ(DataManager::instance, nullptr);
  try {
    DataManager::Load();
    ADD_FAILURE() << "Load without an instance must raise";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Data Manager instance is NULL. Maybe it hasn't been created.");
  }
  // With a profile present, the missing instance is the only reason left for Save to write
  // nothing.
  DataManager::gameData = std::make_shared<GameData>();
  DataManager::Save(true);
  EXPECT_FALSE(SaveExists());
  EXPECT_EQ(DataManager::GameConfig(), nullptr);
  EXPECT_EQ(DataManager::CurrentStage(), nullptr);

  World world;
  auto* runner = world.scene().CreateGameObject("Runner")->AddComponent<Runner>();
  LogCapture log;
  runner->StartRoutine(DataManager::DoLoad());
  world.StepFrames(3);
  EXPECT_FALSE(log.Contains("GameData load"));
}

TEST_F(DataManagerTest, DoLoadAnnouncesSkinThenWeaponEachAfterAnEndOfFrame) {
  Launch run;
  run.world.Step();
  std::vector<std::string> events;
  // Added after the load's Step, so the list records only what DoLoad announces.
  SkinsAsset::OnChanged.Add(
      {&events, [&events](const auto& s, const auto&) { events.push_back("skin " + s->id); }});
  WeaponsAsset::OnChanged.Add(
      {&events, [&events](const auto& w, const auto&) { events.push_back("weapon " + w->weaponId); }});
  LogCapture log;
  run.runner->StartRoutine(DataManager::DoLoad());
  // StartRoutine runs the routine up to its first wait at once: the log line is there before any
  // Step, the announcements are not. Each Step then releases one of them.
  EXPECT_TRUE(log.Contains("GameData not NULL"));
  EXPECT_TRUE(events.empty());
  run.world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"skin " + DataManager::CurrentSkin()->id}));
  run.world.Step();
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(events.back(), "weapon hands");
}

TEST_F(DataManagerTest, DoLoadGivesUpAfterFiveSecondsWithoutData) {
  Launch run(false);  // a scene set up without catalogue data
  LogCapture log;
  run.world.Step();
  EXPECT_TRUE(log.Contains("the game cannot start without its data"));
  EXPECT_TRUE(DataManager::loadFailed);
  // Quitting is only requested; the world can still be stepped, which the rest of the test depends
  // on.
  EXPECT_TRUE(run.world.quitRequested());
  int events = 0;
  SkinsAsset::OnChanged.Add({&events, [&events](const auto&, const auto&) { ++events; }});
  run.runner->StartRoutine(DataManager::DoLoad());
  // With steps of a sixtieth of a second, 299 of them make about 4.98 s, just under the limit of 5
  // s; the five that follow carry the routine past it.
  run.world.StepFrames(299);
  EXPECT_FALSE(log.Contains("[LoadData] No game data after"));
  run.world.StepFrames(5);
  EXPECT_TRUE(log.Contains("GameData load 4.9"));
  EXPECT_EQ(log.Count("[LoadData] No game data after 5.0 s"), 1);
  // After giving up the routine neither reports again nor announces a skin.
  run.world.StepFrames(10);
  EXPECT_EQ(events, 0);
}

TEST_F(DataManagerTest, ResetDeletesTheSaveAndTheSettingsButKeepsMemory) {
  Launch run;
  run.world.Step();
  DataManager::UserData()->totalCoin(40);
  DataManager::Save(false);
  Settings::Main().SetInt("win_stage_Stage_1", 1);
  Settings::Main().SetString("isAutoPromtRate", "yes");
  // The settings are written to disk first, so that Reset has to clear the stored copy as well as
  // the one in memory.
  ASSERT_TRUE(Settings::Main().Save());
  LogCapture log;
  DataManager::Reset();
  EXPECT_TRUE(log.Contains("Reset game data"));
  EXPECT_FALSE(SaveExists());
  EXPECT_EQ(Settings::Main().Count(), 0u);
  Settings::OpenMain(folder.string());  // as the next launch reads it
  EXPECT_FALSE(Settings::Main().HasKey("win_stage_Stage_1"));
  EXPECT_EQ(DataManager::UserData()->coin, 40);
  // As the profile is still in memory, an ordinary quit after a Reset writes the save again, with
  // the 40 coins in it.
  run.world.SendApplicationQuit();
  EXPECT_TRUE(SaveExists());
}

TEST_F(DataManagerTest, PreparingDataForShipping) {
  Launch run;
  run.world.Step();
  // The change is made on the manager's own catalogue data, the objects that ResetAndUpdateData
  // puts back.
  run.manager->stagesAsset->list[4]->isUnlocked = true;
  run.manager->stagesAsset->list[4]->star = 2;
  DataManager::Save(false);
  LogCapture log;
  run.manager->ResetAndUpdateData();
  EXPECT_TRUE(log.Contains("Reset and Update data to BUILD!!!"));
  EXPECT_FALSE(run.manager->stagesAsset->list[4]->isUnlocked);
  EXPECT_EQ(run.manager->stagesAsset->list[4]->star, 0);
  EXPECT_EQ(run.manager->stagesAsset->list[4]->unlockPrice, 8);
  EXPECT_FALSE(SaveExists());

  // A missing catalogue is answered with a log message asking for the data, not with a crash.
  run.manager->weaponsAsset.reset();
  run.manager->ResetAndUpdateData();
  EXPECT_TRUE(log.Contains("Please update and save DATA before build!!!"));
}

// The process dies at every step of a save and after every byte written: the next launch always
// finds the previous or the new profile, never a fresh one.
TEST_F(DataManagerTest, KilledSaveNeverLosesTheProfile) {
  using Step = SaveFileIo::Step;
  Launch run;
  run.world.Step();
  DataManager::UserData()->totalCoin(100);
  DataManager::Save(false);
  const std::size_t size = SaveFile::Encode(SaveNode::FromRecord(*DataManager::gameData)).size();

  struct Cut {
    Step step;
    std::size_t bytes;
  };
  // The steps other than Write are cut once, at zero bytes; cuts inside Write follow with a byte
  // count.
  std::vector<Cut> cuts;
  for (Step step : {Step::Open, Step::Flush, Step::Close, Step::Rename, Step::FlushFolder})
    cuts.push_back({step, 0});
  // Every byte of the header, then a spread over the payload up to the whole file and past it;
  // each cut costs two flushed saves, so not every payload byte is tried.
  for (std::size_t k = 0; k <= size + 8; k += k < SaveFile::HeaderSize + 8 ? 1 : 17)
    cuts.push_back({Step::Write, k});
  // Steps of 17 can jump over the end of the file, so the last byte missing and the file just
  // complete are added by name.
  for (std::size_t k : {size - 1, size}) cuts.push_back({Step::Write, k});

  int oldProfile = 0;
  int newProfile = 0;
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(std::string(SaveFileIo::StepName(cut.step)) + " after " + std::to_string(cut.bytes) +
                 " bytes");
    // Puts a known profile of 100 coins back on disk in each round, since a cut after the rename
    // leaves 200 there. The interrupted save then tries to write 200, and the coin count tells
    // which file survived.
    DataManager::UserData()->totalCoin(100);
    DataManager::Save(false);
    DataManager::UserData()->totalCoin(200);
    // The hook is asked at each step of the save: it lets the others pass and stops at the chosen
    // one once the given number of bytes is through. SaveFileKilled stands for the death of the
    // process.
    SaveFileIo::SetFaultHook([cut](Step step, std::size_t) {
      return step == cut.step ? SaveFileIo::Fault::DieAfter(cut.bytes) : SaveFileIo::Fault::Proceed();
    });
    EXPECT_THROW(DataManager::Save(false), SaveFileKilled);
    // The hook must be removed, or the save that opens the next round would be killed as well.
    SaveFileIo::SetFaultHook({});

    const auto found = FileExtend::LoadData<GameData>("GameData");
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->user);
    const int coin = found->user->coin;
    EXPECT_TRUE(coin == 100 || coin == 200) << coin;
    (coin == 100 ? oldProfile : newProfile)++;
  }
  // Cut before the rename: the old profile; at or after it (the folder flush): the new one.
  EXPECT_EQ(newProfile, 1);
  EXPECT_EQ(oldProfile + newProfile, static_cast<int>(cuts.size()));
  std::cout << "[ cut points ] " << cuts.size() << " tried, " << size << "-byte save\n";
}

}  // namespace
}  // namespace lurk
