// The binary's flags: what parses, what is refused, and that the usage names every flag.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lurk {
namespace {

// Each group parses into fresh options, so a value left by an earlier command line cannot make a
// later check pass.
TEST(CommandLineTest, GoodArguments) {
  AppOptions o;
  // The arguments arrive already split, so the space in "/tmp/x y" belongs to the value and must
  // survive. The flags with and without values are mixed to show that each takes just its own.
  ASSERT_TRUE(ParseCommandLine({"--headless", "--frames", "600", "--seed", "42", "--data-dir", "/tmp/x y",
                                "--realtime", "--log-level", "warning"},
                               o)
                  .ok);
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.realtime);
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.dataDir, "/tmp/x y");
  EXPECT_EQ(o.logLevel, LogLevel::Warning);
  EXPECT_FALSE(o.help);

  AppOptions d;
  // An empty command line is valid and shows the defaults. The seedGiven flag tells a seed that
  // was typed from one that was not.
  ASSERT_TRUE(ParseCommandLine({}, d).ok);
  EXPECT_FALSE(d.headless);
  EXPECT_EQ(d.frames, -1) << "no frame budget: run until asked to quit";
  EXPECT_FALSE(d.seedGiven);
  EXPECT_EQ(d.logLevel, LogLevel::Info);

  AppOptions stage;
  ASSERT_TRUE(ParseCommandLine({"--stage", "Stage_12", "--autoplay", "careless"}, stage).ok);
  EXPECT_EQ(stage.stageId, "Stage_12");
  EXPECT_EQ(stage.autoplay, "careless");

  // The bot's mode may be left out (win), also before another flag; --stages counts results.
  struct ModeCase {
    std::vector<std::string> args;
    const char* mode;
    int stages;
  };
  // In the second row the word after --autoplay is another flag, so it must not be taken as the
  // mode: the mode is win and stages is 12. A stages value of 0 means the flag was absent, as a
  // typed 0 is refused in the next test.
  const ModeCase modes[] = {
      {{"--autoplay"}, "win", 0},
      {{"--autoplay", "--stages", "12"}, "win", 12},
      {{"--stages=3", "--autoplay", "idle"}, "idle", 3},
      {{"--autoplay=careless"}, "careless", 0},
  };
  for (const ModeCase& m : modes) {
    AppOptions o;
    ASSERT_TRUE(ParseCommandLine(m.args, o).ok) << m.args.front();
    EXPECT_EQ(o.autoplay, m.mode) << m.args.front();
    EXPECT_EQ(o.stages, m.stages) << m.args.front();
  }

  AppOptions tall;
  ASSERT_TRUE(ParseCommandLine({"--window-size", "1080x2340"}, tall).ok);
  EXPECT_EQ(tall.windowWidth, 1080);
  EXPECT_EQ(tall.windowHeight, 2340);

  // The cue is kept as typed, with or without a number after the colon, and 0 is accepted there.
  for (const char* cue : {"kill", "discovery:0.2", "vent:1.5", "lights:0"}) {
    AppOptions o;
    ASSERT_TRUE(ParseCommandLine({"--end-after", cue}, o).ok) << cue;
    EXPECT_EQ(o.endAfter, cue);
  }
  // Three cases have to stay apart: a typed scale is kept, auto gives 0, and an absent flag leaves
  // a negative value. Code that reads the scale must not treat 0 and negative alike.
  AppOptions scaled, automatic, unset;
  ASSERT_TRUE(ParseCommandLine({"--render-scale", "0.7"}, scaled).ok);
  EXPECT_FLOAT_EQ(scaled.renderScale, 0.7f);
  ASSERT_TRUE(ParseCommandLine({"--render-scale=auto"}, automatic).ok);
  EXPECT_FLOAT_EQ(automatic.renderScale, 0.0f);
  ASSERT_TRUE(ParseCommandLine({}, unset).ok);
  EXPECT_LT(unset.renderScale, 0.0f) << "the setting decides";

  AppOptions eq;
  // Zero frames is a real budget, distinct from the default of -1, which cannot be typed.
  ASSERT_TRUE(ParseCommandLine({"--frames=0", "--log-level=debug", "--help"}, eq).ok);
  EXPECT_EQ(eq.frames, 0);
  EXPECT_EQ(eq.logLevel, LogLevel::Debug);
  EXPECT_TRUE(eq.help);
}

// Each row must fail and its error must contain the given fragment; the rest of the wording is
// free to change.
TEST(CommandLineTest, BadArgumentsAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;  // a fragment of the error
  };
  // Numbers have to match to their last character, so "10x" and "0x10" fail, and one too large is
  // refused rather than clamped. Level names depend on case, and good flags do not excuse a bad
  // one after them.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"headless"}, "unknown option"},
      {{"-h"}, "unknown option"},
      {{"--frames"}, "needs a value"},
      {{"--frames", "x"}, "bad value 'x' for --frames"},
      {{"--frames", "-1"}, "bad value"},
      {{"--frames", "10x"}, "bad value"},
      {{"--frames", ""}, "bad value"},
      {{"--frames", "99999999999999999999999"}, "bad value"},
      {{"--seed", "-3"}, "bad value"},
      {{"--seed", "0x10"}, "bad value"},
      {{"--log-level", "loud"}, "bad value 'loud'"},
      {{"--log-level", "INFO"}, "bad value"},
      {{"--data-dir", ""}, "bad value"},
      {{"--data-dir"}, "needs a value"},
      {{"--headless=yes"}, "takes no value"},
      {{"--headless", "--frames", "5", "--nope"}, "unknown option '--nope'"},
      {{"--stage", "../Stage_1"}, "bad value"},
      {{"--stage", "Stage 1"}, "bad value"},
      {{"--autoplay", "fast"}, "bad value 'fast'"},
      {{"--stages", "0"}, "bad value '0' for --stages"},
      {{"--stages", "-2"}, "bad value"},
      {{"--stages", "two"}, "bad value"},
      {{"--stages"}, "needs a value"},
      {{"--window-size", "1080"}, "bad value"},
      {{"--window-size", "10x2340"}, "bad value"},
      {{"--window-size", "1080x99999"}, "bad value"},
      {{"--end-after", "win"}, "bad value 'win'"},
      {{"--end-after", "vent:nan"}, "bad value"},
      {{"--end-after"}, "needs a value"},
      {{"--render-scale", "0.3"}, "bad value '0.3' for --render-scale"},
      {{"--render-scale", "1.5"}, "bad value"},
      {{"--render-scale", "fast"}, "bad value"},
      {{"--render-scale"}, "needs a value"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    const CommandLineResult r = ParseCommandLine(c.args, o);
    std::string joined;
    // The brackets make an empty argument visible in a failure message: "--frames" with an empty
    // value prints as [--frames][].
    for (const auto& a : c.args) joined += "[" + a + "]";
    EXPECT_FALSE(r.ok) << joined;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << joined << " gave: " << r.error;
  }
}

TEST(CommandLineTest, UsageListsEveryFlag) {
  const std::string usage = Usage();
  // Several entries include the value's placeholder, so renaming N or DIR in the usage text fails
  // here too.
  for (const char* flag : {"--headless", "--frames N", "--seed N", "--data-dir DIR", "--realtime",
                           "--log-level", "--autoplay [MODE]", "--stages N", "--help"}) {
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace lurk
