// One weapon of the weapon catalogue: shop pictures, the weapon object to show and how it attacks.
// Only its SaveData part is saved.
#pragma once

#include <string>
#include <string_view>

#include "game/data/SaveData.h"
#include "game/gameplay/AttackData.h"

namespace lurk {

class WeaponData : public SaveData {
 public:
  static constexpr std::string_view SaveTypeName = "WeaponData";
  using SaveData::SaveData;

  std::string main;        // resource id of the shop icon
  std::string background;  // resource id of the shop background
  std::string weaponId;    // name of the weapon object to show
  AttackData attackData;
};

}  // namespace lurk
