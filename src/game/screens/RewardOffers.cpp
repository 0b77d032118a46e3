// The main screen's free coins and the flow controller's special offer go through the reward
// popup and the flying coins when the scene has them (looked up when the offer is made, so the
// order in which screens are built does not matter); without them the screens fall back on
// their plain behaviour.
#include <memory>
#include <string>

#include "engine/platform/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/data/DataManager.h"
#include "game/data/Saturating.h"
#include "game/look/FigurePortrait.h"
#include "game/screens/CoinManager.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/PopupReward.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIMainScreen.h"

namespace lurk {

namespace {

// A packaged picture as a sprite; nullptr when there is none.
std::shared_ptr<Sprite> Picture(const std::string& id) {
  if (id.empty()) return nullptr;
  const auto bytes = Resources::LoadBytes(id);
  if (!bytes) return nullptr;
  std::string error;
  auto texture = Texture::Decode(bytes->data(), bytes->size(), error);
  return texture ? Sprite::FromTexture(std::move(texture), id) : nullptr;
}

// The gift's tint: the coin sack's colour, or none for a skin's own picture.
void TintGift(glm::vec4 color) {
  if (PopupReward::instance != nullptr && PopupReward::instance->giftCover != nullptr)
    PopupReward::instance->giftCover->color = color;
}

}  // namespace

void ConnectRewardOffers(GameUIManager* flow) {
  glm::vec4 coinTint{1.0f};
  if (PopupReward::instance != nullptr && PopupReward::instance->giftCover != nullptr)
    coinTint = PopupReward::instance->giftCover->color;
  if (UIMainScreen* main = flow->mainScreen) {
    main->showCoinOffer = [coinTint](const std::string& title, const std::string& description,
                                     UIMainScreen::Callback claim) {
      if (PopupReward::instance == nullptr) {
        claim();
        return;
      }
      TintGift(coinTint);
      PopupReward::Show(std::move(claim), nullptr, title, description, false);
    };
    main->claimOffer = [] {
      if (PopupReward::instance != nullptr) PopupReward::Claim();
    };
    main->addCoins = [](int amount) {
      if (CoinManager::instance != nullptr) {
        CoinManager::Add(amount, PopupReward::RewardTransform(), nullptr);
      } else if (UserData* user = DataManager::UserData()) {
        user->totalCoin(SaturatingAdd(user->totalCoin(), amount));
      }
    };
  }
  flow->showSpecialOffer = [](const GameUIManager::SpecialOffer& offer) {
    if (PopupReward::instance == nullptr) {
      if (offer.onHide) offer.onHide();
      return;
    }
    // The skin's own picture when one is packaged, else the figure dressed in the skin.
    std::shared_ptr<Sprite> cover = Picture(offer.cover);
    if (cover == nullptr) {
      FigureDress dress;
      dress.body = offer.coverColor;
      dress.outfit = offer.coverOutfit;
      dress.hat = offer.coverHat;
      cover = FigurePortrait::Picture(dress, 256);
    }
    TintGift(glm::vec4(1.0f));
    PopupReward::Show(offer.onClaim, offer.onHide, offer.title, offer.description, std::move(cover), nullptr,
                      false);
  };
}

}  // namespace lurk
