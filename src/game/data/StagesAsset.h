// The stage catalogue: the generic catalogue plus the saved stage list, the random choice of the
// next stage (easy stages for new players), the next unlocked stage and stage upkeep.
#pragma once

#include <memory>
#include <vector>

#include "game/data/BaseAsset.h"
#include "game/data/StageData.h"

namespace lurk {

class StagesAsset : public BaseAsset<StageData> {
 public:
  // The stage records themselves (not copies) that are unlocked or partly paid.
  std::vector<std::shared_ptr<StageData>> stageSaveList() const;

  // The first unlocked stage after the current one becomes current; answers the current stage.
  const Item& Next();
  // Picks the stage to play next (easy ones while the player is new), unlocks it and makes it
  // current; answers the current stage.
  const Item& GetRandom();
  // Also clears every stage's play record (totalPass excepted).
  void ResetData() override;
  // Appends stages "Stage n" up to `maxLevel` (maintenance).
  void AddLevel(int maxLevel);
};

}  // namespace lurk
