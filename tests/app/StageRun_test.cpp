// Stages played from the command line through the interface flow: the result lines, the session
// line and the exit codes the outside reads, and the way out through the quit question.
#include "app/StageRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "game/autoplay/StageReporter.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

std::vector<std::string> printed;
void Collect(const std::string& line) { printed.push_back(line); }

struct CommandRun {
  explicit CommandRun(StageRunOptions options) {
    DataFolder::SetPathForTests(folder.Path());
    Settings::Main().DeleteAll();
    printed.clear();
    WorldOptions o;
    o.headless = true;
    o.seed = 1;
    world = std::make_unique<World>(o);
    BuildMainScene(*world);
    options.print = &Collect;
    reporter = AttachStageRun(*world, options);
  }
  ~CommandRun() {
    world.reset();
    Settings::Main().DeleteAll();
  }
  // Steps until the run asks to quit or `frames` have passed; then closes it as the binary does.
  int Play(int frames) {
    for (int i = 0; i < frames && !world->quitRequested(); ++i) world->Step();
    quitByItself = world->quitRequested();
    reporter->Close();
    return reporter->exitCode();
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : printed) n += l.starts_with(prefix) ? 1 : 0;
    return n;
  }
  test::ScratchFolder folder;
  std::unique_ptr<World> world;
  StageReporter* reporter = nullptr;
  bool quitByItself = false;
};

StageRunOptions Options(const std::string& stage, const std::string& autoplay, int stages = 0) {
  StageRunOptions o;
  o.stageId = stage;
  o.autoplay = autoplay;
  o.stages = stages;
  return o;
}

TEST(StageRun, AStageRunEndsAfterItsResultThroughTheQuitQuestion) {
  LogCapture log(LogLevel::Info);
  CommandRun run(Options("Stage_1", "careless"));
  EXPECT_EQ(run.Play(60 * 60), 0);
  EXPECT_TRUE(run.quitByItself) << "the run left through the menus by itself";
  ASSERT_EQ(run.Count("result: "), 1);
  EXPECT_EQ(printed.front().rfind("result: stage=Stage_1 outcome=gameover cause=21 ", 0), 0u)
      << printed.front();
  EXPECT_EQ(run.Count("session: "), 0) << "a single --stage run prints only its result";
  // The stage was opened from the main screen, and the way out went back to it before quitting.
  EXPECT_TRUE(log.Contains("Game Core goto LoadGame: Stage 1"));
  EXPECT_TRUE(log.Contains("Save cloud is not implement!"));
  EXPECT_TRUE(std::filesystem::exists(run.folder.File("GameData.gd")));
}

TEST(StageRun, RestartAfterALossReplaysTheStageAndTheSessionCountsBoth) {
  CommandRun run(Options("Stage_1", "careless", 2));
  EXPECT_EQ(run.Play(60 * 120), 0);
  EXPECT_TRUE(run.quitByItself);
  ASSERT_EQ(run.Count("result: stage=Stage_1 outcome=gameover cause=21 "), 2);
  ASSERT_FALSE(printed.empty());
  // Each loss with a kill pays its 5 coins; the session line shows the balance at the end.
  EXPECT_EQ(printed.back(), "session: stages=2 won=0 lost=2 coins=10");
}

// A loss with no kill still pays the result screen's 5 coins, and the line says so.
TEST(StageRun, TheResultLineReportsTheCoinsPaid) {
  CommandRun run(Options("Stage_1", "idle", 1));
  EXPECT_EQ(run.Play(60 * 600), 0);
  ASSERT_EQ(run.Count("result: stage=Stage_1 outcome=gameover cause=22 "), 1);
  EXPECT_NE(printed.front().find(" kills=0/"), std::string::npos) << printed.front();
  EXPECT_NE(printed.front().find(" coins=5"), std::string::npos) << printed.front();
  EXPECT_EQ(printed.back(), "session: stages=1 won=0 lost=1 coins=5");
}

TEST(StageRun, ExitCodesOfRunsThatDoNotEndWell) {
  {
    CommandRun run(Options("Stage_99", "win"));
    EXPECT_EQ(run.Play(60 * 10), StageReporter::kExitNoStage);
    EXPECT_TRUE(run.quitByItself);
    EXPECT_EQ(run.Count("result: "), 0);
  }
  {
    // The frame budget runs out in the middle of the stage.
    CommandRun run(Options("Stage_1", "idle"));
    LogCapture log(LogLevel::Warning);
    EXPECT_EQ(run.Play(300), StageReporter::kExitTimeout);
    EXPECT_EQ(run.Count("result: "), 0);
    EXPECT_TRUE(log.Contains("did not end within the time budget"));
  }
  {
    // The stage's own time budget runs out while the game goes on.
    CommandRun run(Options("Stage_1", "idle"));
    run.reporter->timeLimit = 5.0f;
    EXPECT_EQ(run.Play(60 * 30), StageReporter::kExitTimeout);
    EXPECT_TRUE(run.quitByItself);
    EXPECT_EQ(run.Count("result: "), 0);
  }
  {
    // A session of two ends early with one result: a give-up, but its line still tells the tally.
    // (Stage_4 is lost by a careless strike within a second.)
    CommandRun run(Options("Stage_4", "careless", 2));
    const int frames = 60 * 9;
    EXPECT_EQ(run.Play(frames), StageReporter::kExitTimeout);
    EXPECT_EQ(run.Count("result: "), 1);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back().rfind("session: stages=1 won=0 lost=1 ", 0), 0u) << printed.back();
  }
}

}  // namespace
}  // namespace lurk
