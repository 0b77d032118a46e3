// What differs between the skin shop and the weapon shop, for the parts the two share: which
// catalogue they sell from, the bus event of a purchase and how many item buttons are pooled.
#pragma once

#include <memory>

#include "game/core/EventID.h"
#include "game/data/DataManager.h"
#include "game/data/SkinsAsset.h"
#include "game/data/WeaponsAsset.h"

namespace lurk {

template <typename Asset>
struct ShopKind;

template <>
struct ShopKind<SkinsAsset> {
  static constexpr EventID kBuyEvent = EventID::OnUISkinBuy;
  static constexpr int kPoolSize = 20;
  static constexpr const char* kName = "Skin";
  static SkinsAsset* Catalogue() { return DataManager::SkinsAsset.get(); }
};

template <>
struct ShopKind<WeaponsAsset> {
  static constexpr EventID kBuyEvent = EventID::OnUIWeaponBuy;
  static constexpr int kPoolSize = 10;
  static constexpr const char* kName = "Weapon";
  static WeaponsAsset* Catalogue() { return DataManager::WeaponsAsset.get(); }
};

}  // namespace lurk
