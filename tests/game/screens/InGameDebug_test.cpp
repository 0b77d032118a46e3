// The in-game screen's debug endings: each leaves the stage figures a real attempt would have
// left before asking for its ending.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIInGame.h"

namespace lurk {
namespace {

// Plays a stage up to Play in a fresh world for each ending, presses the matching debug button and
// checks the requested state together with the score, stars, combo and perfect figures. The
// figures are checked as ranges, apart from the perfect count, which must be exactly 99.
TEST(InGameDebugTest, TheDebugEndingsFillTheStageFiguresThenAskForTheirEnding) {
  struct Case {
    bool win;
    GameState asked;
    int starsMin, starsMax;
  };
  // A loss may leave one or two stars, while a win must leave exactly three, hence the equal
  // bounds.
  for (const Case c :
       {Case{false, GameState::WaitGameOver, 1, 2}, Case{true, GameState::WaitComplete, 3, 3}}) {
    testing::ScreensWorld w;
    UIInGame* screen = MakeInGameScreen(w.canvas);
    w.Step();
    GameStateManager::Init();
    GameStateManager::Ready();
    GameStateManager::Play();
    if (c.win) {
      screen->Ins_BtnGameComplete();
    } else {
      screen->Ins_BtnGameOver();
    }
    EXPECT_EQ(GameStateManager::CurrentState(), c.asked);
    EXPECT_GE(GameStatisticsManager::Score(), 1000) << c.win;
    EXPECT_LE(GameStatisticsManager::Score(), 9999) << c.win;
    EXPECT_GE(GameStatisticsManager::Stars(), c.starsMin) << c.win;
    EXPECT_LE(GameStatisticsManager::Stars(), c.starsMax) << c.win;
    EXPECT_GE(GameStatisticsManager::Combo(), 50) << c.win;
    EXPECT_LE(GameStatisticsManager::Combo(), 99) << c.win;
    EXPECT_EQ(GameStatisticsManager::Perfect(), 99) << c.win;
  }
}

}  // namespace
}  // namespace lurk
