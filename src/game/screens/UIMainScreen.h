// The main menu: Play starts a random stage; the gift button offers 150 free coins for a rewarded
// video. The reward popup and the flying coins belong to the coin screens: the scene hands them in
// through `showCoinOffer` and `addCoins`; without them the offer goes straight to the video and
// the coins go straight to the balance. The flow controller shows and hides the panel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

class Button;
class StagesAsset;
class Transform;
class UIStageBtn;

class UIMainScreen : public Component {
 public:
  using Callback = std::function<void()>;
  static constexpr int kGiftCoins = 150;
  static constexpr const char* kGiftPlacement = "MoreCoinInMain";
  static constexpr const char* kGiftItem = "Coin_150";

  Button* playBtn = nullptr;
  Button* adsBtn = nullptr;
  UIAnimation* anim = nullptr;
  std::vector<UIStageBtn*> allStages;

  // Shows the coin offer (title, description, claim action); the claim action opens the gift.
  std::function<void(const std::string& title, const std::string& description, Callback claim)> showCoinOffer;
  // Opens the shown gift (the reward popup's Claim).
  Callback claimOffer;
  // Adds coins flying from the offer.
  std::function<void(int amount)> addCoins;

  UIAnimStatus Status() const { return anim != nullptr ? anim->Status() : UIAnimStatus::IsHide; }
  static std::shared_ptr<lurk::StagesAsset> stages();

  void Show(Callback onStart, Callback onCompleted);
  void Hide();
  // Runs each time the screen has shown; no stage list to fill here.
  Routine FillData();

  void Ins_OnPlay();
  void Ins_OnGift();
  // The gift's claim: a rewarded video, then 150 coins.
  void ClaimGift();

  void Awake() override;
  void Start() override;
};

}  // namespace lurk
