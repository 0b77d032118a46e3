/*
 * Turns the statistics manager's score and perfect-move events into text and animation. Awake
 * subscribes both handlers and makes this component the world's instance; OnDestroy takes the
 * handlers off again, so neither event keeps a callback to a destroyed component. CountUp does not
 * come through the events: its caller passes in the final figures.
 */
#include "game/screens/UIScore.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/data/StageData.h"
#include "game/ui/Palette.h"
#include "game/ui/ToastCenter.h"

namespace lurk {

namespace {

constexpr float kComboDelay = 0.025f;
constexpr glm::vec4 kBestColor = kit::kPale;
constexpr glm::vec4 kNewBestColor = kit::kGold;

void SetShown(Text* t, bool on) {
  if (t != nullptr) t->gameObject()->SetActive(on);
}

}  // namespace

void UIScore::Awake() {
  instance = this;
  GameStatisticsManager::OnScoreChanged.Add(
      GameStatisticsManager::IntEvent::Callback(this, &UIScore::OnScoreChanged));
  GameStatisticsManager::OnPerfectChanged.Add(
      GameStatisticsManager::IntEvent::Callback(this, &UIScore::OnPerfectChanged));
}

void UIScore::OnDestroy() {
  GameStatisticsManager::OnScoreChanged.RemoveAllOf(this);
  GameStatisticsManager::OnPerfectChanged.RemoveAllOf(this);
  // Cleared only if it still points here, so a newer UIScore that has taken the place stays
  // reachable.
  if (instance == this) instance = nullptr;
}

void UIScore::OnScoreChanged(int value) {
  if (scoreText != nullptr) {
    scoreText->SetText(value == 0 ? std::string("0") : std::to_string(value));
    if (QualitySettings::GetQualityLevel() > 0) {
      Transform* t = &scoreText->gameObject()->transform();
      // Each punch starts from scale 1, whatever size an unfinished one has left.
      t->localScale = glm::vec3(1.0f);
      UIAnimation::DoScale(t, 1.15f, 0.25f, 0.01f, true);
    }
  }
  // The limit is exclusive: 50 never cheers. With a stage score of 120, a value of 120 returns
  // below and 121 cheers; without a current stage the first value above 50 does.
  if (isShowHighScore || value <= 50) return;
  const std::shared_ptr<StageData> stage = GameStatisticsManager::currentStage();
  if (stage != nullptr && value <= stage->score) return;
  isShowHighScore = true;
  ToastCenter::Show("HIGH SCORE", 1.5f, true, glm::vec4(0.0f));
}

void UIScore::CountUp(int score, int best, bool newBest) {
  if (bestText != nullptr) {
    bestText->SetText(newBest ? std::string("NEW BEST!") : "BEST " + std::to_string(std::max(0, best)));
    bestText->color = newBest ? kNewBestColor : kBestColor;
    // A best of 0 or less hides the line, unless this attempt has just set one.
    bestText->gameObject()->SetActive(newBest || best > 0);
  }
  if (scoreText == nullptr) return;
  UIAnimation::DoNumber(scoreText, 0, std::max(0, score), "{0}", 0.002f, "sfx_score_count",
                        newBest ? "sfx_score_best" : "sfx_score_complete");
}

void UIScore::OnPerfectChanged(int count) {
  if (comboText == nullptr) return;
  Transform* t = &comboText->gameObject()->transform();
  if (type == UIAnimType::Scale) {
    if (count <= 0) {
      combo = 0;
      SetShown(comboText, false);
      comboText->SetText("1");
      return;
    }
    // Counts the calls with a positive count, not the count itself, which is what the text shows.
    // The manager's Combo is written only when this run exceeds it, so a shorter run later leaves
    // it alone. The other animation type leaves both untouched.
    combo += 1;
    if (combo > GameStatisticsManager::Combo()) GameStatisticsManager::Combo(combo);
    SetShown(comboText, true);
    comboText->SetText(std::to_string(count));
    t->localScale = glm::vec3(1.0f);
    UIAnimation::DoScale(t, 1.5f, 0.25f, kComboDelay, true);
  } else {
    if (count <= 0) {
      SetShown(comboText, false);
      comboText->SetText("-");
      return;
    }
    SetShown(comboText, true);
    comboText->SetText(std::to_string(count));
    UIAnimation::DoMoveZ(t, -150.0f, 0.0f, 0.25f, kComboDelay, true);
  }
}

}  // namespace lurk
