// The reward popup: the main screen's free coins and the special offer after a few wins.
#include "app/scene/SceneScreens.h"
#include "engine/ui/ProceduralSprites.h"
#include "game/screens/CoinManager.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/PopupReward.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIMainScreen.h"

namespace lurk {

void BuildRewardPopup(SceneUI& ui) {
  MakeRewardPopup(ui.canvas);
  ui.flow->showSpecialOffer = [](const GameUIManager::SpecialOffer& offer) {
    // The offered skin's picture: the unlock badge stands for it.
    auto cover = offer.cover.empty() ? nullptr : ProceduralSprites::Icon("unlock", 256);
    PopupReward::Show(offer.onClaim, offer.onHide, offer.title, offer.description, cover, nullptr, false);
  };
  if (UIMainScreen* main = ui.flow->mainScreen) {
    main->showCoinOffer = [](const std::string& title, const std::string& description,
                             UIMainScreen::Callback claim) {
      PopupReward::Show(std::move(claim), nullptr, title, description, false);
    };
    main->claimOffer = [] { PopupReward::Claim(); };
    main->addCoins = [](int amount) { CoinManager::Add(amount, PopupReward::RewardTransform(), nullptr); };
  }
}

}  // namespace lurk
