/*
 * Turns the end of a stage into a result with pay, score and next steps, on top of the panel flow
 * in UIGameOverBase. Show picks the continue panel or the result; the base's ShowResult then calls
 * InitResultData, which pays and clears the figures, and OnShowResult once the panel is up. From
 * there NumberAnimation sets up the multiplier offer and, after a short delay, ShowButton brings
 * the buttons. These steps share the gold figure in GameStatisticsManager, so their order matters.
 */
#include "game/screens/UIGameOver.h"

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventID.h"
#include "game/data/DataManager.h"
#include "game/data/StageData.h"
#include "game/diagnostics/DebugMode.h"
#include "game/diagnostics/PopupRating.h"
#include "game/screens/CoinManager.h"
#include "game/screens/CountingText.h"
#include "game/screens/UIReward.h"
#include "game/screens/UIScore.h"

namespace lurk {

namespace {

// A text without a CountingText gets its final number and onDone at once, with no onChange; a null
// text gets no callback at all, so nothing essential may hang on onDone.
void CountText(Text* text, int to, std::function<void(int)> onChange, std::function<void()> onDone) {
  if (text == nullptr) return;
  if (auto* counter = text->gameObject()->GetComponent<CountingText>()) {
    counter->Count(0, to, 0.25f, "{0}", 0.25f, std::move(onChange), std::move(onDone));
    return;
  }
  text->SetText(std::to_string(to));
  if (onDone) onDone();
}

}  // namespace

void UIGameOver::Awake() {
  UIGameOverBase::Awake();
  instance = this;
}

void UIGameOver::OnDestroy() {
  // A newer screen may have taken the place by now, so only this screen's own entry is cleared.
  if (instance == this) instance = nullptr;
}

int UIGameOver::StatisticsScore() const { return GameStatisticsManager::Score(); }

void UIGameOver::Payout(int& goldEarn, int& multiplier) {
  if (goldEarn > 4) {
    // Smaller pay gets the larger factor: 8 gives 5 (an offer of 40), 12 gives 3 (36), 20 gives 2
    // (40).
    multiplier = goldEarn <= 10 ? 5 : goldEarn <= 15 ? 3 : 2;
  } else {
    goldEarn = 5;  // a stage always pays something; the multiplier stays as last time
  }
}

void UIGameOver::Show(GameState gameState, const Payload& data) {
  Status = UIAnimStatus::IsAnimationShow;
  if (gameState == GameState::Complete) {
    ShowResult(true);
    return;
  }
  if (gameState != GameState::GameOver) return;
  // Only the two causes below change the headline; with another cause, or none, it stays as it is.
  if (const EventID* cause = data.Get<EventID>(); cause != nullptr && stageName != nullptr) {
    if (*cause == EventID::OnEnemyScheduleDone) stageName->SetText("TASK COMPLETED!!!");
    if (*cause == EventID::OnEnemyScanDie) stageName->SetText("THE IMPOSTER HAS BEEN REJECTED!!");
  }
  // The second chance is a developer's option for now: in debug mode a loss offers the continue
  // panel first (its count-down, or "no thanks", leads on to the result).
  if (DebugMode::IsDebugMode() && IsShowContinue()) {
    ShowContinue();
    return;
  }
  ShowResult(false);
}

void UIGameOver::InitResultData() {
  int gold = GameStatisticsManager::goldEarn;
  Payout(gold, scaleCoinValue);
  // Written back because NumberAnimation works out the offer from this figure, which Payout may
  // have raised.
  GameStatisticsManager::goldEarn = gold;
  // The pay bursts from the result's coin figure towards the counter.
  CoinManager::Add(gold, coin != nullptr ? coin->transform() : nullptr, nullptr);
  if (coin != nullptr) coin->SetText("0");
  if (scaleCoin != nullptr) scaleCoin->SetText("0");
  if (scaleCoinDetail != nullptr) scaleCoinDetail->SetText("x" + std::to_string(scaleCoinValue));
  if (scaleCoinGroup != nullptr) scaleCoinGroup->SetActive(false);
  SetShown(backButton, false);
  SetShown(restartButton, false);
  SetShown(nextButton, false);
}

void UIGameOver::InitRebornData() { UIGameOverBase::InitRebornData(); }

void UIGameOver::OnShowResult(bool isWin) {
  Status = UIAnimStatus::IsShow;
  if (UIScore::instance != nullptr) {
    const int score = GameStatisticsManager::Score();
    const std::shared_ptr<StageData> stage = GameStatisticsManager::currentStage();
    UIScore::instance->CountUp(score, stage != nullptr ? stage->score : 0,
                               score > 0 && score > GameStatisticsManager::ScoreBestBefore());
  }
  if (uiReward != nullptr) uiReward->Init();
  Ref<UIGameOver> self(this);
  NumberAnimation([self, isWin] {
    if (UIGameOver* s = self.Get()) s->ShowButton(isWin);
  });
}

void UIGameOver::NumberAnimation(std::function<void()> onDone) {
  if (scaleCoinButton == nullptr) {
    onDone();
    return;
  }
  if (scaleCoinGroup != nullptr) scaleCoinGroup->SetActive(true);
  // The handler below gets copies of these figures, as goldEarn is set to 0 after a completed
  // video and changes with the next result.
  const int multiplier = scaleCoinValue;
  const int totalScaleCoin = multiplier * GameStatisticsManager::goldEarn;
  if (scaleCoinDetail != nullptr) scaleCoinDetail->SetText("x" + std::to_string(multiplier));
  Ref<UIGameOver> self(this);
  scaleCoinButton->onClick.SetListener([self, multiplier, totalScaleCoin] {
    AdsManager::AdCallback answer = [self, totalScaleCoin](AdEvent e) {
      if (e != AdEvent::Success) return;  // the offer stays for another try
      // The coins are paid even if the screen has gone by the time the video ends; only the start
      // point of the burst is lost.
      UIGameOver* s = self.Get();
      Transform* from =
          s != nullptr && s->scaleCoinButton != nullptr ? s->scaleCoinButton->transform() : nullptr;
      CoinManager::Add(totalScaleCoin, from, nullptr);
      GameStatisticsManager::goldEarn = 0;
      if (s != nullptr && s->scaleCoinGroup != nullptr) s->scaleCoinGroup->SetActive(false);
    };
    AdsManager::ShowVideoReward(answer, "ScaleCoinGameOver", "coin_x_" + std::to_string(multiplier));
  });
  CountText(coin, GameStatisticsManager::goldEarn, nullptr, nullptr);
  const std::string countSound = soundFxCount;
  const std::string endSound = soundFxEnd;
  CountText(
      scaleCoin, totalScaleCoin,
      [countSound, totalScaleCoin](int) {
        if (totalScaleCoin > 0 && !countSound.empty()) SoundManager::Play(countSound);
      },
      [endSound] {
        if (!endSound.empty()) SoundManager::Play(endSound);
      });
  // The buttons wait on this timer and not on the counters, so a missing text cannot hold them
  // back.
  world().tweens().DelayedCall(0.25f, std::move(onDone)).SetUpdate(true).SetTarget(this);
}

void UIGameOver::ShowButton(bool isWin) {
  if (isWin) {
    // Takes off the plain Next handler that Start added as well as that of an earlier win; left
    // on, one press would call Next more than once.
    if (nextButton != nullptr) nextButton->onClick.RemoveAllListeners();
    std::shared_ptr<StageData> next;
    if (DataManager::StagesAsset != nullptr) next = DataManager::StagesAsset->GetRandom();
    // Without a stage to go to, the next button stays hidden and only back is offered.
    if (next != nullptr) {
      // Unlocked and on disk before the player can press next (or leave by back).
      next->isUnlocked = true;
      next->unlockBy = UnlockType::Star;
      DataManager::Save(true);
      SetShown(nextButton, true);
      if (nextButton != nullptr) {
        Ref<UIGameOver> self(this);
        // The stage has to be made current before Next moves the game on.
        nextButton->onClick.AddListener([self, next] {
          DataManager::CurrentStage(next);
          if (UIGameOver* s = self.Get()) s->Next();
        });
      }
    }
  } else {
    SetShown(restartButton, true);
  }
  SetShown(backButton, true);
  PopupRating::Show();
}

}  // namespace lurk
