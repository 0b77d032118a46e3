/*
 * Turns the game-state broadcast into lasting statistics. During an attempt the setters hold
 * score, stars and progress, most of them raising an event only when the value changes, while the
 * state handler counts plays, reborns, restarts and results on the current stage. GameOver and
 * Complete both lead to EndOfAttempt, which folds the figures into the stage's records first and
 * the user's totals after. Play has to come before either of them, since it sets the start time
 * that EndOfAttempt measures from.
 */
#include "game/analytics/GameStatisticsManager.h"

#include <cmath>

#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/ItemExtend.h"
#include "game/data/Saturating.h"
#include "game/data/StageData.h"
#include "game/data/StagesAsset.h"
#include "game/data/UserData.h"
#include "game/ui/UIManager.h"

namespace lurk {

void GameStatisticsManager::Score(int value) {
  // The stored score starts at -1, so the first Score(0) counts as a change and reaches the
  // listeners. Perfect starts the same way; Stars starts at 0, so a first Stars(0) is silent.
  if (score_ == value) return;
  score_ = value;
  OnScoreChanged.Invoke(value);
}

void GameStatisticsManager::Combo(int value) {
  if (combo_ != value) combo_ = value;
}

void GameStatisticsManager::Process(float value) {
  if (process_ == value) return;
  process_ = value;
  OnProcessChanged.Invoke(value);
}

void GameStatisticsManager::TotalProcess(float value) {
  totalProcess_ = value;
  OnTotalProcessChanged.Invoke(value);
}

void GameStatisticsManager::Perfect(int value) {
  if (perfect_ == value) return;
  perfect_ = value;
  OnPerfectChanged.Invoke(value);
}

void GameStatisticsManager::Stars(int value) {
  if (stars_ == value) return;
  stars_ = value;
  OnStarsChanged.Invoke(value);
}

std::shared_ptr<lurk::StagesAsset> GameStatisticsManager::stageDatas() { return DataManager::StagesAsset; }
std::shared_ptr<StageData> GameStatisticsManager::currentStage() { return DataManager::CurrentStage(); }
lurk::UserData* GameStatisticsManager::userData() { return DataManager::UserData(); }

void GameStatisticsManager::Awake() {
  instance = this;
  GameStateManager::OnStateChanged.Add(GameStateManager::StateChangedList::Callback(
      this, &GameStatisticsManager::GameStateManager_OnStateChanged));
}

void GameStatisticsManager::OnDestroy() {
  GameStateManager::OnStateChanged.RemoveAllOf(this);
  // Cleared only if it still points here, so destroying an older component does not wipe out a
  // newer one that has registered itself since.
  if (instance == this) instance = nullptr;
}

void GameStatisticsManager::GameStateManager_OnStateChanged(GameState current, GameState /*last*/,
                                                            const Payload& /*data*/) {
  if (current == GameState::LoadMain) return;
  std::shared_ptr<StageData> stage = currentStage();
  // Without a current stage nothing at all is counted, the user's play total included.
  if (!stage) return;
  lurk::UserData* user = userData();
  switch (current) {
    case GameState::Init: UIManager::DelScreenShot(); break;
    case GameState::Play:
      // Every entry into play counts, a resume from a pause included; the clock restarts with it.
      if (user != nullptr) user->TotalPlay(SaturatingAdd<std::int64_t>(user->TotalPlay(), 1));
      stage->count = SaturatingAdd(stage->count, 1);
      stage->totalPlay = SaturatingAdd(stage->totalPlay, 1);
      timePlayInGameStart_ = DateTime::Now();
      break;
    case GameState::RebornContinue:
    case GameState::RebornCheckPoint: stage->totalReborn = SaturatingAdd(stage->totalReborn, 1); break;
    case GameState::Restart: stage->totalRestart = SaturatingAdd(stage->totalRestart, 1); break;
    case GameState::GameOver:
      stage->totalFail = SaturatingAdd(stage->totalFail, 1);
      EndOfAttempt(*stage);
      break;
    case GameState::Complete:
      stage->totalComplete = SaturatingAdd(stage->totalComplete, 1);
      EndOfAttempt(*stage);
      break;
    default: break;
  }
}

void GameStatisticsManager::EndOfAttempt(StageData& stage) {
  // Whole seconds; the fraction is dropped.
  const double seconds = (DateTime::Now() - timePlayInGameStart_).TotalSeconds();
  timePlayInGameEnd_ = static_cast<std::int64_t>(seconds);
  stage.totalTimePlay = SaturatingAdd(stage.totalTimePlay, timePlayInGameEnd_.value());
  // Progress is kept as a whole percentage rounded down: 0.756 is stored as 75. The stage keeps
  // its highest percentage and star count, so a weaker attempt lowers neither.
  const int p = static_cast<int>(std::floor(process_ * 100.0f));
  if (stage.process < p) stage.process = p;
  if (stage.star < stars_) stage.star = stars_;
  // The stage's best score, and the best before this attempt for the result screen's "new best".
  scoreBestBefore_ = stage.score;
  // The previous best has to be copied before this line overwrites it: with a best of 300 and a
  // score of 450, scoreBestBefore_ is 300 and the stage then holds 450.
  if (stage.score < score_) stage.score = score_;
  lurk::UserData* user = userData();
  // The stage's records are already written by now; a missing profile skips only the user's
  // totals.
  if (user == nullptr) return;
  const std::int64_t total = SaturatingAdd(user->TotalTimePlay(), timePlayInGameEnd_.value());
  // An attempt shorter than one second adds 0, and the setter is then not called.
  if (total > 0 && total != user->TotalTimePlay()) user->TotalTimePlay(total);
  // Asked for only after the stage's star count has been raised above. The user's level is then
  // set to the same star total.
  user->totalStar(ItemExtend::totalStar());
  user->level = user->totalStar();
}

}  // namespace lurk
