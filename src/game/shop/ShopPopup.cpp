#include "game/shop/ShopPopup.h"

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ServiceNotices.h"
#include "game/core/GameStateManager.h"
#include "game/screens/CoinManager.h"
#include "game/shop/ShopKind.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

template <typename Asset, typename Btn>
Asset* ShopPopup<Asset, Btn>::Catalogue() {
  return ShopKind<Asset>::Catalogue();
}

template <typename Asset, typename Btn>
void ShopPopup<Asset, Btn>::Awake() {
  anim = GetComponent<UIAnimation>();
  if (uiBtnPrefab) {
    pool_ = std::make_unique<ObjectPool>(scene(), gameObject()->name + "Buttons", uiBtnPrefab);
    pool_->Prewarm(ShopKind<Asset>::kPoolSize);
  } else {
    Log::Errorf("{} has no item button template", gameObject()->name);
  }
  if (btnBack != nullptr) btnBack->onClick.SetListener([] { GameStateManager::Idle(); });
}

template <typename Asset, typename Btn>
void ShopPopup<Asset, Btn>::Start() {
  if (coinGetWatchAVideoButton == nullptr || coinGetWatchAVideoStatus == nullptr) return;
  // The "+" a little smaller than the figure, but readable at the label's size.
  const int plusSize = static_cast<int>(coinGetWatchAVideoStatus->fontSize * 0.8f);
  coinGetWatchAVideoStatus->SetText(CoinManager::CoinByAdsFormat(plusSize));
  coinGetWatchAVideoButton->onClick.SetListener([this] { OnVideoButton(); });
}

template <typename Asset, typename Btn>
void ShopPopup<Asset, Btn>::OnDestroy() {
  pool_.reset();
}

template <typename Asset, typename Btn>
void ShopPopup<Asset, Btn>::OnVideoButton() {
  if (!AdsManager::IsConnected()) {
    ServiceNotices::Current().ShowMessage(
        "Connection Error",
        "Failed to connect to server. Please check your internet connection and try again!", "Okie",
        "Cancel");
    return;
  }
  CoinManager::GetByAds(&coinGetWatchAVideoStatus->gameObject()->transform(), gameObject()->name, nullptr);
}

template <typename Asset, typename Btn>
void ShopPopup<Asset, Btn>::Show() {
  GameStateManager::Shop();
  if (anim != nullptr) anim->Show();
}

template <typename Asset, typename Btn>
void ShopPopup<Asset, Btn>::Hide() {
  // A shop still coming in closes too (its hide waits for the show to end): BACK tapped during
  // the opening must never leave an open shop behind a state that is already Idle.
  if (anim == nullptr || anim->Status() == UIAnimStatus::IsHide ||
      anim->Status() == UIAnimStatus::IsAnimationHide)
    return;
  if (Asset* catalogue = Catalogue()) {
    if (const Item current = catalogue->Current()) {
      if (currentData) currentData->isSelected = false;
      current->isSelected = true;
      if (currentData && currentData->id != current->id) catalogue->SetChanged(current);
    }
  }
  currentData.reset();
  anim->Hide();
}

template <typename Asset, typename Btn>
void ShopPopup<Asset, Btn>::Prepare(const Item& item) {
  if constexpr (ShopKind<Asset>::kRecomputeSelection)
    item->isSelected = currentData && item->id == currentData->id;
}

template <typename Asset, typename Btn>
Btn* ShopPopup<Asset, Btn>::Take() {
  if (!pool_ || stagesRect == nullptr) return nullptr;
  GameObject* copy = pool_->Spawn(&stagesRect->gameObject()->transform(), glm::vec3(0.0f));
  return copy != nullptr ? copy->GetComponent<Btn>() : nullptr;
}

template <typename Asset, typename Btn>
Routine ShopPopup<Asset, Btn>::FillData() {
  // The fill may outlive the popup (it runs on the world, see DoFillData).
  const Ref<ShopPopup> self = this;
  Asset* catalogue = Catalogue();
  if (catalogue == nullptr) co_return;
  if constexpr (ShopKind<Asset>::kRecomputeSelection) currentData = catalogue->Current();
  // The catalogue's list is walked by position: it may be replaced while the fill waits.
  if (allItems.size() != catalogue->list.size()) {
    allItems.clear();
    if (pool_) pool_->DespawnAll();
    for (std::size_t i = 0; i < catalogue->list.size(); ++i) {
      const Item item = catalogue->list[i];
      if (!item) continue;
      Prepare(item);
      Btn* button = Take();
      if (button == nullptr) co_return;
      button->FillData(item);
      button->OnSelected = [this](const Item& tapped) { currentData = tapped; };
      allItems.push_back(button);
      if (item->isSelected) currentData = item;
      co_await NextFrame{};
      if (!self) co_return;
    }
  } else {
    for (std::size_t i = 0; i < allItems.size() && i < catalogue->list.size(); ++i) {
      const Item item = catalogue->list[i];
      if (!item || allItems[i] == nullptr) continue;
      Prepare(item);
      allItems[i]->FillData(item);
      if (item->isSelected) currentData = item;
      co_await NextFrame{};
      if (!self) co_return;
    }
  }
}

template <typename Asset, typename Btn>
void ShopPopup<Asset, Btn>::DoFillData() {
  // Shops fill while they are still hidden (inactive), so the fill runs on the world rather than
  // on the popup; it ends by itself once the popup is gone.
  world().routines().Start(FillData());
}

template class ShopPopup<SkinsAsset, UISkinBtn>;
template class ShopPopup<WeaponsAsset, UIWeaponBtn>;

}  // namespace lurk
