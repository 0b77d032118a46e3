/*
 * Runs the main menu's two buttons. Play goes straight to GameUIManager, while the gift passes
 * from the offer to a claim, then to a rewarded video and finally to the coins. Each of these
 * steps may be answered after the menu is gone, so the callbacks hold a Ref and test it first.
 */
#include "game/screens/UIMainScreen.h"

#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/Saturating.h"
#include "game/screens/GameUIManager.h"

namespace lurk {

void UIMainScreen::Awake() {
  if (anim == nullptr) anim = GetComponent<UIAnimation>();
}

void UIMainScreen::Start() {
  Ref<UIMainScreen> self(this);
  if (playBtn != nullptr)
    playBtn->onClick.SetListener([self] {
      if (self) self->Ins_OnPlay();
    });
  if (adsBtn != nullptr)
    adsBtn->onClick.SetListener([self] {
      if (self) self->Ins_OnGift();
    });
}

std::shared_ptr<StagesAsset> UIMainScreen::stages() { return DataManager::StagesAsset; }

void UIMainScreen::Show(Callback onStart, Callback onCompleted) {
  if (anim != nullptr) anim->Show(std::move(onStart), std::move(onCompleted), true);
}

void UIMainScreen::Hide() {
  if (anim != nullptr) anim->Hide();
}

Routine UIMainScreen::FillData() { co_await NextFrame{}; }

void UIMainScreen::Ins_OnPlay() { GameUIManager::LoadRandomStage(); }

void UIMainScreen::Ins_OnGift() {
  Ref<UIMainScreen> self(this);
  // Held by the offer popup until the player claims, or run at once below when the scene has set
  // no offer.
  Callback claim = [self] {
    if (self) self->ClaimGift();
  };
  if (showCoinOffer) {
    showCoinOffer("+" + std::to_string(kGiftCoins), "Thanks for play!", std::move(claim));
  } else {
    claim();
  }
}

void UIMainScreen::ClaimGift() {
  Ref<UIMainScreen> self(this);
  AdsManager::ShowVideoReward(
      [self](AdEvent result) {
        // A result other than Success pays nothing and leaves the offer unclaimed.
        if (result != AdEvent::Success || !self) return;
        if (self->claimOffer) self->claimOffer();
        // One path or the other, so the coins are not added both by the hook and here.
        if (self->addCoins) {
          self->addCoins(kGiftCoins);
        } else if (UserData* user = DataManager::UserData()) {
          // Saturating, so a balance near the integer limit stops there instead of overflowing.
          user->totalCoin(SaturatingAdd(user->totalCoin(), kGiftCoins));
        }
      },
      kGiftPlacement, kGiftItem);
}

}  // namespace lurk
