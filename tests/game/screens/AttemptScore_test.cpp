// The attempt's score: what each part of a stage played well is worth.
#include "game/screens/AttemptScore.h"

#include <gtest/gtest.h>

namespace lurk {
namespace {

TEST(AttemptScoreTest, KillsUnseenKillsHiddenBodiesAndTheTimeLeftOfAWin) {
  struct Case {
    const char* name;
    AttemptFigures f;
    int score;
  };
  // Par for a crew of 3: 3 × 10 + 20 = 50 s.
  const Case cases[] = {
      {"nothing done", {0, 3, 0, 0, 30.0f, false}, 0},
      {"a win, 20.5 s under par", {3, 3, 0, 0, 29.5f, true}, 3 * 150 + 200},
      {"the same win with two bodies hidden", {3, 3, 0, 2, 29.5f, true}, 3 * 150 + 2 * 25 + 200},
      {"a win over par earns no time", {3, 3, 0, 0, 75.0f, true}, 3 * 150},
      {"a loss keeps no time", {2, 3, 0, 0, 10.0f, false}, 2 * 150},
      {"a body found: that kill was seen", {2, 3, 1, 0, 10.0f, false}, 2 * 100 + 50},
      {"more hidden than killed counts the kills", {1, 3, 0, 5, 10.0f, false}, 150 + 25},
  };
  for (const Case& c : cases) EXPECT_EQ(AttemptScore::For(c.f), c.score) << c.name;
}

}  // namespace
}  // namespace lurk
