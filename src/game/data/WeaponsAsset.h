// The weapon catalogue (bare hands, knife, katana, pistol, bazooka and what comes later).
#pragma once

#include "game/data/BaseAsset.h"
#include "game/data/WeaponData.h"

namespace lurk {

class WeaponsAsset : public BaseAsset<WeaponData> {};

}  // namespace lurk
