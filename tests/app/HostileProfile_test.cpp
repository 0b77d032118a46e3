// Whole stages played on profiles the game did not expect: every saved counter at the largest
// value its type holds (the sanitizer build turns any overflow into a failure), and saves that
// cannot be written, which the player is told about and a command-line run reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "app/StageRun.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/Settings.h"
#include "game/autoplay/StageReporter.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/FileExtend.h"
#include "game/data/GameData.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

// Runs the main scene headless over a scratch data folder and judges each run by what a player or
// a script would see: exit code, printed lines, toasts and the save file. ProfileRun lets a case
// write or break files first and only then builds the world, and Play steps that world until the
// run asks to quit or the frames run out. The data folder, settings, resource roots and save
// faults are global, so each run sets what it needs and puts back what would disturb the next.
// Printed lines gather in this list, emptied as each ProfileRun starts.
std::vector<std::string> printed;
void Collect(const std::string& line) { printed.push_back(line); }

constexpr int kMax = std::numeric_limits<int>::max();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// A command-line run (--stage, --stages) over a data folder the test prepares first.
struct ProfileRun {
  explicit ProfileRun(const std::function<void(const test::ScratchFolder&)>& prepare) {
    DataFolder::SetPathForTests(folder.Path());
    Settings::Main().DeleteAll();
    printed.clear();
    // The case prepares its files before the world exists, so the scene can't load or save
    // anything ahead of the hostile profile or the broken folder.
    prepare(folder);
    WorldOptions o;
    o.headless = true;
    o.seed = 3;
    world = std::make_unique<World>(o);
    BuildMainScene(*world);
    // Assigned after BuildMainScene, so it replaces whatever hook was there and the error texts
    // land in toasts, where a test can count them.
    DataHooks::showErrorToast = [this](const std::string& text) { toasts.push_back(text); };
  }
  ~ProfileRun() {
    // The world goes first, while the folder and any save fault are still in place. Clearing the
    // hook afterwards keeps one case's full disk from failing the saves of the next.
    world.reset();
    SaveFileIo::SetFaultHook({});
    Settings::Main().DeleteAll();
  }
  // Plays `stages` results with the bot, then closes the run as the binary does.
  int Play(StageRunOptions options, int frames, const std::function<void()>& afterFirstFailedSave = {}) {
    options.print = &Collect;
    StageReporter* reporter = AttachStageRun(*world, options);
    bool first = true;
    for (int i = 0; i < frames && !world->quitRequested(); ++i) {
      world->Step();
      if (first && DataManager::lastSaveFailed) {
        first = false;
        if (afterFirstFailedSave) afterFirstFailedSave();
      }
    }
    reporter->Close();
    // Read after Close, so anything that closing the run settles is part of the code.
    return reporter->exitCode();
  }
  // Gives the first line with the prefix, or an empty string when there is none, so comparing with
  // "" tests that a line was printed at all.
  std::string Line(const std::string& prefix) const {
    for (const auto& l : printed)
      if (l.starts_with(prefix)) return l;
    return {};
  }
  test::ScratchFolder folder;
  std::unique_ptr<World> world;
  std::vector<std::string> toasts;
};

StageRunOptions Stages(int n) {
  StageRunOptions o;
  o.autoplay = "win";
  o.stages = n;
  return o;
}

// A saved profile with Stage_1 played and the given counters changed.
void WriteProfile(const std::function<void(UserData&, StageData&)>& change) {
  // The stage gets its id and unlocked flag before the change runs, so a case may override them. A
  // failed ASSERT here leaves only this function: the test is marked failed but goes on.
  GameData data;
  auto stage = std::make_shared<StageData>();
  stage->id = "Stage_1";
  stage->isUnlocked = true;
  change(*data.user, *stage);
  data.stages.push_back(stage);
  ASSERT_TRUE(FileExtend::SaveData(DataManager::GameDataName, data));
}

// Each case is its own test, so the cases (each a whole stage) run side by side.
struct CounterCase {
  const char* name;
  std::function<void(UserData&, StageData&)> change;
};

std::vector<CounterCase> CounterCases() {
  return {
      {"Session", [](UserData& u, StageData&) { u.session = kMax; }},
      {"RewardStep", [](UserData& u, StageData&) { u.rewardStep = kMax; }},
      {"CoinsBelowTheCeilingsCheck", [](UserData& u, StageData&) { u.coin = kMax; }},
      {"EarnAndSpendTotals",
       [](UserData& u, StageData&) {
         u.totalCoinEarn = kMax;
         u.totalCoinSpend = kMax;
         u.totalStarEarn = kMax;
         u.star = kMax;
       }},
      {"PlayAndAdTotals",
       [](UserData& u, StageData&) {
         // Each counter gets the limit of its own width. The user's totalPlay takes the 64-bit
         // limit, while the stage's field of the same name takes the int one.
         u.totalPlay = kMax64;
         u.totalTimePlay = kMax64;
         u.totalAdInterstitial = kMax64;
         u.totalAdRewarded = kMax64;
         u.totalAdBanner = kMax64;
         u.totalPurchased = kMax;
       }},
      {"StageStatistics",
       [](UserData&, StageData& s) {
         s.count = kMax;
         s.totalPlay = kMax;
         s.totalComplete = kMax;
         s.totalFail = kMax;
         s.totalRestart = kMax;
         s.totalReborn = kMax;
         s.totalTimePlay = kMax64;
         s.star = kMax;
       }},
  };
}

// GoogleTest finds this by the argument's type and uses it to show the parameter; without it the
// struct would be printed as raw bytes.
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class SavedCounterAtItsLargest : public ::testing::TestWithParam<CounterCase> {};

TEST_P(SavedCounterAtItsLargest, SurvivesAStage) {
  const CounterCase& c = GetParam();
  ProfileRun run([&](const test::ScratchFolder&) { WriteProfile(c.change); });
  EXPECT_EQ(run.Play(Stages(1), 60 * 180), 0);
  EXPECT_NE(run.Line("result: "), "");
  // The space after the 1 matters: without it "stages=10" would match too.
  EXPECT_NE(run.Line("session: stages=1 "), "") << "the run reached its session line";
  ASSERT_NE(DataManager::UserData(), nullptr);
  const UserData& u = *DataManager::UserData();
  // Lower bounds catch a counter that wrapped: one past 2147483647 would come out as -2147483648.
  // They don't pin the ceiling itself, and rewardStep may also start again from 0. In the cases
  // that leave the play totals alone, they show that the stage was counted.
  EXPECT_GE(u.session, 1);
  EXPECT_GE(u.totalPlay, 1);
  EXPECT_GE(u.totalTimePlay, 1);
  EXPECT_GE(u.rewardStep, 0);
}

// The case name becomes the end of the test's name, as in
// HostileProfile/SavedCounterAtItsLargest.SurvivesAStage/Session, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(HostileProfile, SavedCounterAtItsLargest, ::testing::ValuesIn(CounterCases()),
                         [](const ::testing::TestParamInfo<CounterCase>& info) { return info.param.name; });

struct FailedSaveCase {
  const char* name;
  std::function<void(const test::ScratchFolder&)> breakSaves;
  std::function<void(const test::ScratchFolder&)> mend;  // after the first failed save; empty = never
  int exitCode;
  bool failedOnSessionLine;
};

std::vector<FailedSaveCase> FailedSaveCases() {
  // Puts a directory where the save file belongs, so no regular file can be written under that
  // name. The child inside keeps a plain remove from clearing it, which is why the mend uses
  // remove_all.
  const auto directoryInTheWay = [](const test::ScratchFolder& f) {
    std::filesystem::create_directories(f.File("GameData.gd") + "/in-the-way");
  };
  const auto removeDirectory = [](const test::ScratchFolder& f) {
    std::filesystem::remove_all(f.File("GameData.gd"));
  };
  const auto diskFull = [](const test::ScratchFolder&) {
    // Only the Write step fails and the other steps proceed. The hook stays until it is replaced,
    // so every save fails until spaceFreed or the end of the run clears it.
    SaveFileIo::SetFaultHook([](SaveFileIo::Step step, std::size_t) {
      return step == SaveFileIo::Step::Write ? SaveFileIo::Fault::FailAfter(3) : SaveFileIo::Fault::Proceed();
    });
  };
  const auto spaceFreed = [](const test::ScratchFolder&) { SaveFileIo::SetFaultHook({}); };
  // Unmended cases must exit with the save failure. In the mended ones a later save succeeds, so
  // the earlier failure must leave neither the exit code nor the session line marked.
  return {
      {"ADirectoryInTheWay", directoryInTheWay, {}, StageReporter::kExitSaveFailed, true},
      {"AFullDisk", diskFull, {}, StageReporter::kExitSaveFailed, true},
      {"AFullDiskSpaceFreedBeforeTheLastSave", diskFull, spaceFreed, 0, false},
      {"ADirectoryInTheWayRemovedBeforeTheLastSave", directoryInTheWay, removeDirectory, 0, false},
  };
}

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class FailedSave : public ::testing::TestWithParam<FailedSaveCase> {};

TEST_P(FailedSave, IsToldOnceRetriedAndFailsTheRun) {
  const FailedSaveCase& c = GetParam();
  ProfileRun run([&](const test::ScratchFolder& f) { c.breakSaves(f); });
  const test::ScratchFolder& folder = run.folder;
  // Two stages leave save points after the first failure, where the mend can show. Calling an
  // empty std::function throws, hence the check for cases that never mend.
  const int code = run.Play(Stages(2), 60 * 300, [&] {
    if (c.mend) c.mend(folder);
  });
  EXPECT_EQ(code, c.exitCode);
  const std::string session = run.Line("session: ");
  // Compares two booleans, so a mark that shows when it shouldn't fails as surely as a missing
  // one.
  EXPECT_EQ(session.ends_with(" save=failed"), c.failedOnSessionLine) << session;
  ASSERT_EQ(run.toasts.size(), 1u) << "told once per session, however many saves fail";
  EXPECT_EQ(run.toasts[0], "Could not save your progress. Retrying soon.");
  if (!c.failedOnSessionLine) {
    // False for a directory, so this shows both that the obstacle is gone and that a save took its
    // place.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("GameData.gd")))
        << "a later save point wrote it";
  }
}

INSTANTIATE_TEST_SUITE_P(HostileProfile, FailedSave, ::testing::ValuesIn(FailedSaveCases()),
                         [](const ::testing::TestParamInfo<FailedSaveCase>& info) {
                           return info.param.name;
                         });

TEST(HostileProfile, ABrokenStageTemplateFailsTheRunWithItsError) {
  struct Case {
    const char* what;
    const char* broken;  // the stage whose template is broken
    StageRunOptions options;
    int results;  // result lines printed
  };
  StageRunOptions one;
  one.stageId = "Stage_3";
  one.autoplay = "win";
  // Asks for three results, yet the broken first stage must end the session with none.
  StageRunOptions session = Stages(3);
  session.stageId = "Stage_1";
  const Case cases[] = {
      {"--stage names it", "Stage_3", one, 0},
      {"a --stages session starts on it", "Stage_1", session, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchFolder assets;
    std::filesystem::create_directories(assets.File("stages"));
    std::ofstream(assets.File("stages/" + std::string(c.broken) + ".json"))
        << R"({"format": "lurk-stage", "version": 1, "id": "Broken", "floors": "nope"})";
    Resources::SetRoots({assets.Path()});
    {
      ProfileRun run([](const test::ScratchFolder&) {});
      // Capturing starts once the scene is built, so the message must come from playing the stage,
      // not from start-up.
      LogCapture log(LogLevel::Error);
      EXPECT_EQ(run.Play(c.options, 60 * 300), StageReporter::kExitBrokenStage);
      int results = 0;
      for (const auto& line : printed) results += line.starts_with("result: ") ? 1 : 0;
      EXPECT_EQ(results, c.results) << "no result for a stage that was never played";
      EXPECT_TRUE(log.Contains(std::string("[Stage] ") + c.broken + " cannot be played: stages/" + c.broken +
                               ": floors: expected a list, found string"));
    }
    // The run has already closed in the block above. The roots go back before the scratch assets
    // folder is destroyed and before the next case builds its own.
    Resources::SetRoots({});
  }
}

}  // namespace
}  // namespace lurk
