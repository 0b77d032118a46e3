/*
 * Runs the stage loader on template text, a packaged stage's id and file paths, and checks both
 * what it builds and what it refuses. Most templates come from MiniStage, either with a whole
 * section swapped through its parameters or with one piece of text changed by Replace. A load
 * gives back a root object or an error text, and the tests go on from there into the scene tree,
 * the physics world and the captured log. Where a test counts what is left behind, it steps the
 * world first.
 */
#include "game/gameplay/StageLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/ScheduleList.h"
#include "game/gameplay/StageConfig.h"
#include "game/gameplay/StageFixture.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

// Changes the first match only: `"time": 2` therefore hits stop A. If the text is not found, the
// test fails here and names it; without that check a reworded MiniStage would come back unchanged,
// and a case meant to be broken would feed the loader a good template.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(StageLoaderTest, BuildsTheStageTreeInFileOrder) {
  StageWorld w;
  const StageLoadResult r = StageLoader::LoadText(w.world.scene(), MiniStage(), "mini");
  ASSERT_TRUE(r.ok()) << r.error;
  GameObject* root = r.root;
  EXPECT_EQ(root->name, "Mini");
  ASSERT_NE(root->GetComponent<StageConfig>(), nullptr);
  std::vector<std::string> children;
  for (Transform* c : root->transform().children()) children.push_back(c->gameObject().name);
  // Comparing whole vectors pins the order as well as the names. Props and Lights must exist even
  // though MiniStage has no such sections, so code that looks up a group by name finds it in a
  // sparse stage too.
  EXPECT_EQ(children,
            (std::vector<std::string>{"Geometry", "Props", "SpawnPoints", "Schedules", "Portals", "Lights"}));

  const StageConfig& config = *root->GetComponent<StageConfig>();
  ASSERT_EQ(config.SpawnPoints().size(), 2u);
  EXPECT_EQ(config.SpawnPoints()[1]->position(), glm::vec3(2, 0, 0));

  std::vector<ScheduleList*> lists;
  root->GetComponentsInChildren<ScheduleList>(lists);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->gameObject()->name, "Route_0");
  // MiniStage gives no "missions" list, so these names come from the tags of the stops, in route
  // order.
  EXPECT_EQ(lists[0]->missions, (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(lists[0]->Schedules().size(), 2u);
  const SchedulePoint* b = lists[0]->Schedules()[1];
  EXPECT_EQ(b->gameObject()->tag, "B");
  // Stop B writes its type as the number 0 and stop A as the name "WORK"; the loader takes both
  // forms, and 0 means WAIT.
  EXPECT_EQ(b->scheduleType, ScheduleType::WAIT);
  EXPECT_FLOAT_EQ(b->time, 1.0f);
  EXPECT_EQ(b->transform()->position(), glm::vec3(3, 0, 3));
  EXPECT_EQ(lists[0]->Schedules()[0]->workType, WorkType::FIX);

  // Find may return null, so the path is tested before the object is taken; a missing wall then
  // ends in the assertion below and not in a crash.
  GameObject* wall = root->transform().Find("Geometry/Wall_0")
                         ? &root->transform().Find("Geometry/Wall_0")->gameObject()
                         : nullptr;
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->layer, GameLayers::Wall);
  EXPECT_NE(wall->GetComponent<BoxCollider>(), nullptr);
  // Vents meet only the player.
  EXPECT_TRUE(w.physics.layers().Meet(GameLayers::Portal, GameLayers::Player));
  EXPECT_FALSE(w.physics.layers().Meet(GameLayers::Portal, GameLayers::Enemy));
}

TEST(StageLoaderTest, BrokenTemplatesAreRefusedNamingTheFieldAndLeaveNothingBehind) {
  const std::string good = MiniStage();
  struct Case {
    std::string text;
    std::string expected;  // part of the message
  };
  // Each case spoils one thing, and the message must lead to it by path with indexes from zero: a
  // size of [10, -1] is reported at floors[0].size[1], and a bad type on the second stop at
  // schedules[0].points[1]. Numbers are printed in full, so 1e9 appears as 1000000000. The last
  // case is 5000 lists nested in each other: the brackets balance, yet it must be refused as a
  // parse error, so depth alone is enough to reject a text.
  const Case cases[] = {
      {"{ \"format\": ", "not valid JSON"},
      {"[1, 2]", "(document): expected an object, found list"},
      {Replace(good, R"("format": "lurk-stage")", R"("format": "other")"), "format: expected \"lurk-stage\""},
      {Replace(good, R"("version": 1)", R"("version": 2)"), "version: 2 is newer than this game reads (1)"},
      {Replace(good, R"("id": "Mini")", R"("id": "../Mini")"), "id: '../Mini' may hold only"},
      {MiniStage("null"), "floors: missing"},
      {MiniStage(R"([{ "center": [0, 0], "size": [10, 10] }])"),
       "floors[0].center: expected [x, y, z], found 2 numbers"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, -1] }])"), "floors[0].size[1]: -1 is out of range"},
      {MiniStage(R"([{ "center": [0, 1e9, 0], "size": [10, 10] }])"),
       "floors[0].center[1]: 1000000000 is out of range"},
      {Replace(good, R"("time": 2)", R"("time": "2")"),
       "schedules[0].points[0].time: expected a number, found string"},
      {Replace(good, R"("time": 2)", R"("time": -1)"), "schedules[0].points[0].time: -1 is out of range"},
      {Replace(good, R"("workType": "FIX")", R"("workType": "COOK")"),
       "schedules[0].points[0].workType: 'COOK' is not one of FIX, TEA, SETTING, WATER, LIGHTING, CODE"},
      {Replace(good, R"("scheduleType": 0)", R"("scheduleType": 2)"),
       "schedules[0].points[1].scheduleType: 2 is out of range (0 to 1)"},
      {Replace(good, R"("tag": "A", )", ""), "schedules[0].points[0].tag: missing"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", "[{}]"), "schedules[0].points: missing"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", R"([{ "points": 3 }])"),
       "schedules[0].points: expected a list, found int"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", R"([{ "points": [] }])"),
       "schedules[0].points: Route_0 has no any schedule. Please config it again!!!"},
      {Replace(good, R"("scheduleType": 0, "time": 1 } ] }])",
               R"("scheduleType": 0, "time": 1 } ], "missions": [] }])"),
       "schedules[0].missions: Route_0 has no any mission tag. Please add it again!!!"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", R"([{ "points": [
      { "tag": "A", "position": [1, 0, 1], "scheduleType": "WAIT", "time": 1 } ] }])",
                 "[[0, 0, 0]]"),
       "spawnPoints: a stage with routes needs the player's start and at least one crew start"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", "[]", "[]"),
       "spawnPoints: needs at least the player's start"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", "[]", "[[0, 0, 0]]",
                 R"([{ "portIndex": 1, "position": [0, 0, 0] }])"),
       "portals[0].portIndex: 1 does not match its place in the vent chain (0)"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", "[]", "[[0, 0, 0]]",
                 R"([{ "portIndex": 0, "position": [0, 0, 0], "radius": 50 }])"),
       "portals[0].radius: 50 is out of range"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", "[]", "[[0, 0, 0]]",
                 R"([{ "portIndex": 0, "position": [0, 0, 0], "network": 16 }])"),
       "portals[0].network: 16 is out of range"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", "[]", "[[0, 0, 0]]",
                 R"([{ "portIndex": 0, "position": [0, 0, 0], "network": "blue" }])"),
       "portals[0].network: expected"},
      {std::string(5000, '[') + std::string(5000, ']'), "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // A fresh world for each case keeps the counts at the end free of anything an earlier case
    // left.
    StageWorld w;
    LogCapture log(LogLevel::Error);
    const StageLoadResult r = StageLoader::LoadText(w.world.scene(), c.text, "broken.json");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // source name comes first in the message.
    EXPECT_EQ(r.error.rfind("broken.json: ", 0), 0u) << r.error;
    EXPECT_TRUE(log.Contains(c.expected));
    // The counts are taken after a full step, so they show what stays in the world once the frame
    // has run. Colliders are counted apart from objects because the physics world keeps its own
    // tally.
    w.world.Step();
    EXPECT_EQ(w.world.scene().objectCount(), 0u);
    EXPECT_EQ(w.physics.colliderCount(), 0u);
  }
}

// Cut or scrambled templates are refused or load; they never crash or leave a half-built stage.
TEST(StageLoaderTest, TruncatedAndScrambledTemplatesNeverCrash) {
  const std::string good = MiniStage();
  Log::SetConsole(false);
  StageWorld w;
  // Loads one damaged text and leaves the world empty again. The result must be either ok without
  // an error text or refused with one, never both or neither. One world serves all the texts, so
  // an object left over by any of them shows in the count right after it.
  auto tryLoad = [&w](const std::string& text) {
    const StageLoadResult r = StageLoader::LoadText(w.world.scene(), text, "mutant");
    EXPECT_NE(r.ok(), !r.error.empty());
    if (r.ok()) w.world.scene().Destroy(r.root);
    w.world.Step();
    EXPECT_EQ(w.world.scene().objectCount(), 0u);
  };
  // Every proper prefix is tried, from the empty text up to the template without its closing
  // brace.
  for (std::size_t n = 0; n < good.size(); ++n) tryLoad(good.substr(0, n));
  // The fixed seed gives the same 400 texts on each run, so a failure can be repeated. The
  // alphabet holds JSON's punctuation, digits and the letters of true, false and null, which keeps
  // many texts close enough to JSON to get past the first characters. Up to three characters
  // change in each, fewer if a position is drawn twice.
  Random random(7);
  const std::string alphabet = "{}[]\",:0123456789.-e truefalsnul";
  for (int i = 0; i < 400; ++i) {
    std::string text = good;
    for (int k = 0; k < 3; ++k) {
      text[static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size())))] =
          alphabet[static_cast<std::size_t>(random.Range(0, static_cast<int>(alphabet.size())))];
    }
    tryLoad(text);
  }
  // The console switch is global to the log, so it has to go back on for the tests that run after
  // this one.
  Log::SetConsole(true);
}

TEST(StageLoaderTest, PackagedStagesLoadByIdAndMissingOrHugeFilesAreRefused) {
  StageWorld w;
  const StageLoadResult packaged = StageLoader::LoadResource(w.world.scene(), "Test_Small");
  ASSERT_TRUE(packaged.ok()) << packaged.error;
  EXPECT_EQ(packaged.root->name, "Test_Small");
  LogCapture log(LogLevel::Error);
  // An id is not a path: this one ends in the stage that has just loaded, and still must not be
  // found.
  EXPECT_NE(StageLoader::LoadResource(w.world.scene(), "../stages/Test_Small").error.find("not found"),
            std::string::npos);
  EXPECT_NE(StageLoader::LoadFile(w.world.scene(), "/nonexistent/stage.json").error.find("cannot be read"),
            std::string::npos);
  // One byte over the limit, and all blanks: the answer has to be about the size and not about bad
  // JSON, so the limit is checked before parsing.
  const std::string huge(StageLoader::MaxFileBytes + 1, ' ');
  EXPECT_NE(StageLoader::LoadText(w.world.scene(), huge, "huge").error.find("larger than"),
            std::string::npos);
}

// The work a template asks of the navigation build is bounded over the whole stage, and only a
// regular file of bounded size is read: a FIFO without a writer would block the loader for good.
TEST(StageLoaderTest, StageWorkAndFileKindsAreBounded) {
  StageWorld w;
  LogCapture log(LogLevel::Error);
  // Writes n square floors, all centred on the origin. The doubled braces are fmt's way to print a
  // single one.
  const auto floors = [](int n, int size) {
    std::string list = "[";
    for (int i = 0; i < n; ++i)
      list += fmt::format(R"({}{{ "center": [0, 0, 0], "size": [{}, {}] }})", i ? ", " : "", size, size);
    return list + "]";
  };
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // part of the refusal; "" when the stage loads
  };
  // The bound is on the sum, not on each floor: a 500 by 500 floor is within the size limit, two
  // of them still load, and the third takes the stage over 16000000. Floors in the same place are
  // added up in full, so overlapping does not make a stage cheaper.
  const Case cases[] = {
      {"one floor of the largest size", MiniStage(floors(1, 500)), ""},
      {"two such floors", MiniStage(floors(2, 500)), ""},
      {"512 overlapping floors, each within the size limit", MiniStage(floors(512, 500)),
       "floors: floors, walls and obstacles cover 32000000"},
      {"three large floors", MiniStage(floors(3, 500)), "at most 16000000 allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StageLoadResult r = StageLoader::LoadText(w.world.scene(), c.text, "limits");
    if (*c.error == 0) {
      EXPECT_TRUE(r.ok()) << r.error;
      // A stage that loaded is removed before the next case, as all of them share this world.
      if (r.ok()) w.world.scene().Destroy(r.root);
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    w.world.Step();
  }

  test::ScratchFolder folder;
  const std::string fifo = folder.File("stage.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(folder.File("stage.dir"));
  { std::ofstream big(folder.File("big.json")); }
  // Growing the empty file sets its size without writing the content out, which is all the size
  // check needs.
  std::filesystem::resize_file(folder.File("big.json"), StageLoader::MaxFileBytes + 1);
  // /dev/zero opens and reads without error but has no end, so reading until the end would not
  // return. A missing file gets a message of its own, apart from paths that exist but are of the
  // wrong kind.
  const std::pair<std::string, const char*> files[] = {
      {fifo, "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {folder.File("stage.dir"), "is not a regular file"},
      {folder.File("big.json"), "is larger than"},
      {folder.File("missing.json"), "cannot be read"},
  };
  for (const auto& [path, error] : files) {
    SCOPED_TRACE(path);
    EXPECT_NE(StageLoader::LoadFile(w.world.scene(), path).error.find(error), std::string::npos);
  }
}

}  // namespace
}  // namespace lurk
