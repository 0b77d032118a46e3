/*
 * Runs the panels at the end of a stage: the root animation, and the win, lose or continue panel
 * with it. ShowResult and ShowContinue bring a panel up, and CountDown ticks while the player may
 * accept through Reborn or decline through NoReborn. Next, Restart and Back go through an
 * interstitial before they change the game state and hide the screen. Later steps run in callbacks
 * that hold a Ref, since the screen may be destroyed while an animation or ad runs. Status follows
 * these steps, and rebornCount counts the continues used since its last reset.
 */
#include "game/screens/UIGameOverBase.h"

#include <cmath>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/screens/CoinManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIToast.h"

namespace lurk {

// Takes null, so a layout may leave out a button; the whole object is switched, not just the
// component.
void UIGameOverBase::SetShown(Component* c, bool on) {
  if (c != nullptr) c->gameObject()->SetActive(on);
}

void UIGameOverBase::Awake() {
  if (anim == nullptr) anim = GetComponent<UIAnimation>();
  // The panels' own animations keep them hidden until shown.
  for (UIAnimation* panel : {animLose, animWin, animContinue}) {
    if (panel != nullptr) panel->gameObject()->SetActive(true);
  }
}

void UIGameOverBase::Start() {
  // These handlers hold a plain this, so the buttons must not outlive the screen.
  if (backButton != nullptr) backButton->onClick.AddListener([this] { Back(nullptr); });
  if (restartButton != nullptr) restartButton->onClick.AddListener([this] { Restart(); });
  if (rebornByFreeButton != nullptr) rebornByFreeButton->onClick.AddListener([this] { RebornByFree(); });
  if (rebornByCoinButton != nullptr) rebornByCoinButton->onClick.AddListener([this] { RebornByCoin(); });
  if (rebornByDiamondButton != nullptr)
    rebornByDiamondButton->onClick.AddListener([this] { RebornByDiamond(); });
  if (rebornByAdsButton != nullptr) rebornByAdsButton->onClick.AddListener([this] { RebornByAds(); });
  if (nextButton != nullptr) nextButton->onClick.AddListener([this] { Next(); });
  if (rebornBySkipButton != nullptr) rebornBySkipButton->onClick.AddListener([this] { SkipCountDown(); });
  if (noThanksButton != nullptr) noThanksButton->onClick.AddListener([this] { NoReborn(); });
}

void UIGameOverBase::LateUpdate() {
  if (TouchInput::Of(world()).BackKeyDown()) SkipCountDown();
}

void UIGameOverBase::ShowResult(bool isWin) {
  UIToast::ShowLoading("", 1.0f);
  // The figures are set before the panel comes up, so the last result does not show in it.
  InitResultData();
  Status = UIAnimStatus::IsAnimationShow;
  UIAnimation* panel = isWin ? animWin : animLose;
  Ref<UIGameOverBase> self(this);
  auto shown = [self, isWin] {
    if (UIGameOverBase* s = self.Get()) s->OnShowResult(isWin);
  };
  auto showPanel = [panel, shown] {
    if (panel != nullptr) {
      panel->Show(nullptr, shown, true);
    } else {
      // A missing panel must not stop the flow: OnShowResult leads on to the buttons, so it is
      // called directly.
      shown();
    }
  };
  if (anim == nullptr) {
    showPanel();
    return;
  }
  if (anim->Status() == UIAnimStatus::IsShow) {
    showPanel();  // coming from the continue panel
  } else {
    anim->Show(showPanel, nullptr, true);
  }
}

void UIGameOverBase::Hide(Callback onHideDone) {
  Status = UIAnimStatus::IsAnimationHide;
  for (UIAnimation* panel : {animLose, animContinue, animWin}) {
    if (panel != nullptr) panel->Hide();
  }
  if (anim == nullptr) return;
  Ref<UIGameOverBase> self(this);
  anim->Hide([self, done = std::move(onHideDone)] {
    // done runs before Status turns to IsHide, and self is looked up after it because done may
    // destroy the screen.
    if (done) done();
    if (UIGameOverBase* s = self.Get()) s->Status = UIAnimStatus::IsHide;
  });
}

void UIGameOverBase::CheckToShowInterstitialAds(const std::string& placement, Callback onDone) {
  // Whatever the event says, the flow goes on, so a failed ad does not hold the player on this
  // screen.
  AdsManager::AdCallback answer = [done = std::move(onDone)](AdEvent) {
    UIToast::Hide(true);
    if (done) done();
  };
  AdsManager::ShowInterstitial(answer, gameObject()->name, placement);
}

void UIGameOverBase::Next() {
  Ref<UIGameOverBase> self(this);
  CheckToShowInterstitialAds("nextOnResult", [self] {
    UIGameOverBase* s = self.Get();
    if (s != nullptr) s->rebornCount = 0;
    GameStateManager::Next(nullptr);
    if (s != nullptr) s->Hide(nullptr);
  });
}

void UIGameOverBase::Restart() {
  Ref<UIGameOverBase> self(this);
  CheckToShowInterstitialAds("restartOnResult", [self] {
    GameStateManager::Restart(nullptr);
    if (UIGameOverBase* s = self.Get()) {
      s->rebornCount = 0;
      s->Hide(nullptr);
    }
  });
}

void UIGameOverBase::Back(Callback onDone) {
  Ref<UIGameOverBase> self(this);
  CheckToShowInterstitialAds("backOnResult", [self, done = std::move(onDone)] {
    GameStateManager::Idle(nullptr, false);
    if (UIGameOverBase* s = self.Get()) {
      s->rebornCount = 0;
      // done is passed on to Hide, so it runs when the hide animation ends and not at the state
      // change.
      s->Hide(done);
    }
  });
}

// ---- Continue panel ----

void UIGameOverBase::ShowContinue() {
  Status = UIAnimStatus::IsAnimationShow;
  InitRebornData();
  Ref<UIGameOverBase> self(this);
  auto startCountDown = [self] {
    UIGameOverBase* s = self.Get();
    if (s == nullptr) return;
    // An old count-down still running would add its own frame time as well, and the clock would
    // run twice as fast.
    s->StopRoutine(s->countDown_);
    s->countDown_ = s->StartRoutine(s->CountDown());
  };
  auto showPanel = [self, startCountDown] {
    UIGameOverBase* s = self.Get();
    if (s == nullptr) return;
    if (s->animContinue != nullptr) {
      s->animContinue->Show(nullptr, startCountDown, true);
    } else {
      startCountDown();
    }
  };
  if (anim != nullptr && anim->Status() != UIAnimStatus::IsShow) {
    anim->Show(showPanel, nullptr, true);
  } else {
    showPanel();  // the screen is already up (over a result panel)
  }
}

void UIGameOverBase::InitRebornData() {
  if (const GameConfig* config = DataManager::GameConfig()) rebornType = config->rebornType;
  for (Button* b :
       {rebornByFreeButton, rebornByCoinButton, rebornByDiamondButton, rebornByAdsButton, noThanksButton}) {
    // All are hidden first because only one way to continue is turned on below; noThanksButton
    // waits for ShowCountDownText.
    SetShown(b, false);
  }
  if (rebornByDes != nullptr) {
    rebornByDes->SetText(rebornType == RebornType::Checkpoint ? "from last checkpoint" : "second change");
  }
  if (rebornByCountDownText != nullptr) rebornByCountDownText->SetText(std::to_string(rebornElapsedMaxTime));
  if (rebornByInfo != nullptr) {
    const int score = StatisticsScore();
    auto stage = DataManager::CurrentStage();
    const int best = stage != nullptr ? stage->score : 0;
    // A record needs a best above 50: a score of 60 against 55 counts, 60 against 50 does not.
    rebornByInfo->SetText(score > 10 && best > 50 && score > best
                              ? "Wow... <size=32><color=#FFFFFF>NEW RECORD</color></size> has been set ...!"
                              : "Try a lite bit!");
  }
  if (rebornBy == RebornBy::Gold && rebornByCoinButton != nullptr && rebornByCoinDes != nullptr) {
    SetShown(rebornByCoinButton, true);
    // The price rises with each continue used: a base cost of 100 asks 100, then 200, then 300.
    // RebornByCoin charges this stored total, so the price paid is the price shown.
    rebornByCoinTotalCost = rebornByCoinCost * (rebornCount + 1);
    rebornByCoinDes->SetText("-" + std::to_string(rebornByCoinTotalCost));
  } else if (rebornBy == RebornBy::Ads) {
    SetShown(rebornByAdsButton, true);
  } else if (rebornBy == RebornBy::Gem && rebornByDiamondButton != nullptr && rebornByDiamondDes != nullptr) {
    SetShown(rebornByDiamondButton, true);
    rebornByDiamonTotalCost = rebornByDiamondCost * (rebornCount + 1);
    rebornByDiamondDes->SetText("-" + std::to_string(rebornByDiamonTotalCost));
  } else {
    // Gold or Gem with its button or text missing falls through to the free button.
    SetShown(rebornByFreeButton, true);
  }
}

Routine UIGameOverBase::CountDown() {
  delta = 0.0f;
  rebornElapsedTime = 0.0f;
  timeStr.clear();
  timeStrLast.clear();
  const float max = static_cast<float>(rebornElapsedMaxTime);
  while (true) {
    if (rebornElapsedTime >= max) {
      rebornElapsedTime = 9999.0f;
      co_return;
    }
    UIAnimation* popup = UIManager::CurPopup();
    const bool popupOpen = popup != nullptr && popup->Status() != UIAnimStatus::IsHide;
    const bool loading = UIToast::toastType == ToastType::Loading && UIToast::Status != UIAnimStatus::IsHide;
    // The clock stands still while a popup or the loading toast is up, but the loop still yields
    // each frame.
    if (!popupOpen && !loading) {
      // Taken before the frame time is added, so the image starts full. With max 5 and 2 seconds
      // gone it is 0.6, and the dot stands at 216 degrees.
      delta = 1.0f - rebornElapsedTime / max;
      rebornElapsedTime += world().time().deltaTime;
      if (rebornByCountDownImage != nullptr) rebornByCountDownImage->SetFillAmount(delta);
      if (rebornByCountDownImageDotTransform != nullptr) {
        rebornByCountDownImageDotTransform->SetLocalEulerAngles({0.0f, 0.0f, delta * 360.0f});
      }
    }
    // With max 5 the first running frame already gives 4. A frame that passes the end gives -1, as
    // the limit is tested only on the next turn.
    const int n = static_cast<int>(std::floor(max - rebornElapsedTime));
    ShowCountDownText(n);
    co_await NextFrame{};
  }
}

void UIGameOverBase::ShowCountDownText(int n) {
  if (n > 3) {
    timeStr = std::to_string(n);
  } else {
    SetShown(noThanksButton, true);
    timeStr = n < 0 ? "!?" : std::to_string(n);
  }
  // CountDown calls this every frame; without this test the scaling and the sound would start
  // again each time.
  if (timeStr == timeStrLast) return;
  timeStrLast = timeStr;
  if (rebornByCountDownText != nullptr) {
    rebornByCountDownText->SetText(timeStr);
    UIAnimation::DoScale(rebornByCountDownText->transform(), 1.2f, 0.25f, 0.0f, true);
  }
  // C++ keeps the sign of the remainder: -1 on the last step, as the sound names expect.
  if (rebornElapsedTime >= 0.5f) SoundManager::Play("sfx_timer_" + std::to_string(n % 2));
}

void UIGameOverBase::NoReborn() {
  StopRoutine(countDown_);
  // The state is tested here and again once the panel is hidden, since it can change while the
  // animation runs.
  if (GameStateManager::CurrentState() != GameState::GameOver) return;
  Ref<UIGameOverBase> self(this);
  auto hidden = [self] {
    Log::Info(std::string("animContinue: Hide - GameStateManager: ") +
              GameStateName(GameStateManager::CurrentState()));
    UIGameOverBase* s = self.Get();
    if (s != nullptr && GameStateManager::CurrentState() == GameState::GameOver) s->ShowResult(false);
  };
  if (animContinue != nullptr) {
    animContinue->Hide(hidden);
  } else {
    hidden();
  }
}

void UIGameOverBase::RebornByFree() { Reborn(); }

void UIGameOverBase::RebornByAds() { Reborn(); }

void UIGameOverBase::RebornByCoin() {
  if (CoinManager::totalCoin() < rebornByCoinTotalCost) return;
  CoinManager::Add(-rebornByCoinTotalCost, nullptr, nullptr);
  Reborn();
}

void UIGameOverBase::RebornByDiamond() { Log::Error("RebornByDiamond NOT IMPLEMENT"); }

void UIGameOverBase::Reborn() {
  // Stops the count-down, which would otherwise keep ticking behind the hiding panel.
  StopAllRoutines();
  UIToast::Hide(true);
  Ref<UIGameOverBase> self(this);
  Hide([self] {
    UIGameOverBase* s = self.Get();
    if (s == nullptr) return;
    ++s->rebornCount;
    // Copied out because the delayed call runs half a second later and must not rely on the
    // screen.
    const RebornType type = s->rebornType;
    s->world()
        .tweens()
        .DelayedCall(0.5f,
                     [type] {
                       if (type == RebornType::Checkpoint) {
                         GameStateManager::RebornCheckPoint(nullptr);
                       } else {
                         GameStateManager::RebornContinue(nullptr);
                       }
                     })
        .SetUpdate(true);
  });
}

}  // namespace lurk
