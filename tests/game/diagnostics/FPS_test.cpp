/*
 * The tests feed a world frames of chosen length and check the rates that the counter derives and
 * the texts and colours that the display makes of them. The counter keeps one rate per frame in a
 * ring of `frameRange` entries, and the display reads the counter on the same object.
 */
#include "engine/app/World.h"
#include "engine/ui/Text.h"
#include "game/diagnostics/FPSCounter.h"
#include "game/diagnostics/FPSDisplay.h"

#include <gtest/gtest.h>

namespace lurk {
namespace {

struct FpsScene {
  World world;
  FPSCounter* counter = nullptr;
  FPSDisplay* display = nullptr;
  explicit FpsScene(int range = 60, std::vector<FPSDisplay::FPSColor> coloring = {}) {
    GameObject* go = world.scene().CreateGameObject("Fps");
    // Kept inactive until the range and colours are set, so neither component wakes with its
    // defaults.
    go->SetActive(false);
    counter = go->AddComponent<FPSCounter>();
    counter->frameRange = range;
    display = go->AddComponent<FPSDisplay>();
    display->coloring = std::move(coloring);
    display->lowestFPSLabel = world.scene().CreateGameObject("Lowest")->AddComponent<Text>();
    go->SetActive(true);
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
};

TEST(FPSCounter, FiguresCoverTheWholeRing) {
  FpsScene s(10);
  s.Frames(5, 1.0f / 32.0f);
  EXPECT_EQ(s.counter->HighestFPS, 32);
  EXPECT_EQ(s.counter->LowestFPS, 0) << "the ring is not full yet";
  // Entries not yet filled count as zero: (5 * 32 + 5 * 0) / 10 = 16. After the later frames it is
  // (5 * 32 + 5 * 64) / 10 = 48.
  EXPECT_EQ(s.counter->AverageFPS, 16);
  s.Frames(5, 1.0f / 32.0f);
  EXPECT_EQ(s.counter->LowestFPS, 32);
  s.Frames(5, 1.0f / 64.0f);
  EXPECT_EQ(s.counter->HighestFPS, 64);
  EXPECT_EQ(s.counter->LowestFPS, 32);
  EXPECT_EQ(s.counter->AverageFPS, 48);
}

TEST(FPSCounter, CurrentIsTheFramesOfEachHalfSecondTimesTwo) {
  FpsScene s;
  s.Frames(4, 0.125f);  // up to 0.5 s: the first measuring point is not passed yet
  EXPECT_EQ(s.counter->CurentFPS, 0);
  // The fifth frame reaches 0.625 s and passes the point at 0.5 s, so 5 frames give 10. The next
  // point is 1.0 s, passed at 1.125 s after 4 more frames, which gives 8.
  s.Frames(1, 0.125f);
  EXPECT_EQ(s.counter->CurentFPS, 10);
  s.Frames(4, 0.125f);
  EXPECT_EQ(s.counter->CurentFPS, 8);
}

TEST(FPSCounter, RangeChangesRebuildAndOddFramesAreSafe) {
  FpsScene s(0);  // at least one entry is used
  s.Frames(2, 0.0f);
  s.Frames(1, 1.0f / 20.0f);
  EXPECT_EQ(s.counter->LowestFPS, 20);
  // The new range takes effect on the next frame: one entry of 40 and three zeros.
  s.counter->frameRange = 4;
  s.Frames(1, 1.0f / 40.0f);
  EXPECT_EQ(s.counter->HighestFPS, 40);
  EXPECT_EQ(s.counter->LowestFPS, 0) << "a new ring starts empty";
}

TEST(FPSDisplay, TwoDigitTextsClampedAndColouredByTheFirstMatch) {
  const glm::vec4 green{0, 1, 0, 1}, yellow{1, 1, 0, 1}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
  // Entries are tried in order, so 40 misses 55 and takes yellow at 30. White shares the limit of
  // red and comes after it, so it serves only as a starting colour.
  FpsScene s(60, {{green, 55}, {yellow, 30}, {red, 0}, {white, 0}});
  EXPECT_EQ(s.display->color(FPSDisplay::Highest), green) << "starts with the colours of entries 0 to 3";
  EXPECT_EQ(s.display->color(FPSDisplay::Current), white);
  s.Frames(60, 1.0f / 120.0f);
  EXPECT_EQ(s.display->text(FPSDisplay::Highest), "99");
  // Sixty frames push every 120 out of the ring, and one more lets the display show a ring full of
  // 40s.
  s.Frames(60, 1.0f / 40.0f);
  s.Frames(1, 1.0f / 40.0f);
  EXPECT_EQ(s.display->text(FPSDisplay::Lowest), "40");
  EXPECT_EQ(s.display->color(FPSDisplay::Lowest), yellow);
  EXPECT_EQ(s.display->lowestFPSLabel->text(), "40") << "the label shows it";
  EXPECT_EQ(s.display->lowestFPSLabel->color, yellow);
  struct Case {
    int value;
    const char* text;
  };
  for (const Case c : {Case{-3, "00"}, Case{7, "07"}, Case{99, "99"}, Case{120, "99"}})
    EXPECT_EQ(FPSDisplay::TwoDigits(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace lurk
