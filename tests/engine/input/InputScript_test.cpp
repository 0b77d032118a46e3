/*
 * Drives a World from a short text script in place of a player, and checks both ends of that path.
 * Parse turns the text into commands or fails with a message naming the file and line; Attach then
 * ties the script to a World, and stepping that World plays it. What the script did is read back
 * from TouchInput's events and back key, and its ending from finished(), exitCode() and the
 * World's quit request.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"

namespace lurk {
namespace {

TEST(InputScriptTest, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait 1\njump 3\n", "s.txt:2: unknown command 'jump'"},
      {"# comment\n\ntouch 10\n", "s.txt:3: touch: expects two numbers"},
      {"touch 10 ten\n", "s.txt:1: touch"},
      {"wait -1\n", "s.txt:1: wait"},
      {"wait nan\n", "s.txt:1: wait"},
      {"frames 2.5\n", "s.txt:1: frames"},
      {"key Banana\n", "s.txt:1: key: expects a key name"},
      {"release now\n", "s.txt:1: release: takes no arguments"},
      {"quit 3\n", "s.txt:1: quit"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "s.txt", error)) << c.text;
    // The expected text is searched for inside the message, so a short entry such as "s.txt:1:
    // wait" pins the place and the command but leaves the rest of the wording free.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  InputScript script;
  std::string error;
  EXPECT_TRUE(script.Parse(
      "wait 0.5 # half a second\n  frames 3\ntouch 1 2\nmove 3 4\nrelease\ntap 5 6\nkey Escape\nquit\n",
      "ok.txt", error))
      << error;
  EXPECT_EQ(script.lineCount(), 8u);
}

TEST(InputScriptTest, PlaysFingersFramesAndWaits) {
  World world;
  TouchInput& in = TouchInput::Of(world);
  std::vector<std::string> seen;
  in.OnFingerDown.Add([&](const Finger& f) {
    seen.push_back("down " + std::to_string(world.time().frameCount));
    (void)f;
  });
  in.OnFingerUp.Add([&](const Finger&) { seen.push_back("up " + std::to_string(world.time().frameCount)); });
  in.OnFingerTap.Add([&](const Finger& f) {
    seen.push_back("tap " + std::to_string(static_cast<int>(f.screenPosition.x)));
  });
  bool back = false;

  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(
      "touch 100 100\nframes 3\nmove 300 100\nwait 0.5\nrelease\ntap 40 50\nkey Back\nframes 1\n", "s",
      error));
  script.Attach(world);
  // The script needs about 36 frames; the cap of 200 ends the loop even if the World is never
  // asked to quit.
  for (int i = 0; i < 200 && !world.quitRequested(); ++i) {
    world.Step();
    // BackKeyDown() holds for a single frame, so it is latched here to be still known after the
    // loop.
    back = back || in.BackKeyDown();
  }
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.exitCode(), 0);
  EXPECT_TRUE(back);
  // Down on frame 0, three frames, the move, half a second (30 frames) of game time, then the lift.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], "down 0");
  // The release and the tap's press land in the same frame; the tap lifts one frame later.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "up 33"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "down 33"), 1);
  // The first finger was held long and dragged, so it raises no tap between the events: down 0, up
  // 33, down 33, up 34, tap 40.
  EXPECT_EQ(seen[3], "up 34");
  EXPECT_EQ(seen.back(), "tap 40");
}

TEST(InputScriptTest, RuntimeMisuseEndsWithScriptErrorAndQuitEndsAtOnce) {
  {
    World world;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("frames 2\nrelease\nframes 100\n", "s", error));
    script.Attach(world);
    // Lifting a finger that was never pressed parses well and fails only when played. Five steps
    // are far fewer than the "frames 100" that follows, so the quit must come from the error.
    world.StepFrames(5);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(script.exitCode(), InputScript::kExitScriptError);
  }
  {
    World world;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("quit\nframes 100\n", "s", error));
    script.Attach(world);
    world.Step();
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(script.exitCode(), 0);
  }
}

}  // namespace
}  // namespace lurk
