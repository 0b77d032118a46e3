// The two shops, one row each: what differs between the skin shop and the weapon shop for the parts
// they share — the catalogue they sell from, the popup's object and title, what a card pictures,
// how the selection is kept, the bus event of a purchase, how many item buttons are pooled and the
// flow controller's slots for the popup.
#pragma once

#include <memory>

#include "game/core/EventID.h"
#include "game/data/DataManager.h"
#include "game/data/SkinsAsset.h"
#include "game/data/WeaponsAsset.h"
#include "game/screens/GameUIManager.h"

namespace lurk {

template <typename Asset>
struct ShopKind;

template <>
struct ShopKind<SkinsAsset> {
  static constexpr const char* kObjectName = "PopupSkin";
  static constexpr const char* kTitle = "SKINS";
  static constexpr bool kFigures = true;             // a card shows the figure dressed in the skin
  static constexpr bool kRecomputeSelection = true;  // from the current skin
  static constexpr EventID kBuyEvent = EventID::OnUISkinBuy;
  static constexpr int kPoolSize = 20;
  static constexpr auto kPanel = &GameUIManager::popupSkin;
  static constexpr auto kFill = &GameUIManager::fillPopupSkin;
  static constexpr auto kHide = &GameUIManager::hidePopupSkin;
  static SkinsAsset* Catalogue() { return DataManager::SkinsAsset.get(); }
};

template <>
struct ShopKind<WeaponsAsset> {
  static constexpr const char* kObjectName = "PopupWeapon";
  static constexpr const char* kTitle = "WEAPONS";
  static constexpr bool kFigures = false;             // a card shows the weapon on a plate
  static constexpr bool kRecomputeSelection = false;  // the catalogue's flags are kept
  static constexpr EventID kBuyEvent = EventID::OnUIWeaponBuy;
  static constexpr int kPoolSize = 10;
  static constexpr auto kPanel = &GameUIManager::popupWeapon;
  static constexpr auto kFill = &GameUIManager::fillPopupWeapon;
  static constexpr auto kHide = &GameUIManager::hidePopupWeapon;
  static WeaponsAsset* Catalogue() { return DataManager::WeaponsAsset.get(); }
};

}  // namespace lurk
