// Shortcuts over the profile and the catalogues the data manager holds: balances, level, the
// star total over the stage catalogue, whether an item can be paid for now, and a plain copy
// of an item's saved state.
#pragma once

#include <memory>

#include "game/data/SaveData.h"

namespace lurk {

class ItemExtend {
 public:
  static int totalCoin();
  static int totalDiamond();
  static int userLevel();
  // Sum of `star` over every stage of the stage catalogue, counted afresh on each call.
  static int totalStar();
  // Coins or stars enough for the price, or an ads item; every other kind cannot be paid for.
  static bool IsCanUnlock(const SaveData& item);
  static std::shared_ptr<SaveData> Clone(const SaveData& temp);
};

}  // namespace lurk
