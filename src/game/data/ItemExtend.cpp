/*
 * Answers balance and price questions from the data manager's current profile and stage catalogue,
 * holding no state itself. A missing profile or catalogue counts as 0.
 */
#include "game/data/ItemExtend.h"

#include "game/data/DataManager.h"
#include "game/data/Saturating.h"

namespace lurk {

int ItemExtend::totalCoin() {
  const auto* user = DataManager::UserData();
  return user != nullptr ? user->coin : 0;
}

int ItemExtend::totalDiamond() {
  const auto* user = DataManager::UserData();
  return user != nullptr ? user->diamond : 0;
}

int ItemExtend::userLevel() {
  const auto* user = DataManager::UserData();
  return user != nullptr ? user->level : 0;
}

int ItemExtend::totalStar() {
  const std::shared_ptr<StagesAsset>& stages = DataManager::StagesAsset;
  if (!stages) return 0;
  // Summed in a wider type and narrowed once at the end: two stages of 2,000,000,000 stars give
  // 2,147,483,647, not a negative total. Null entries are skipped.
  long long sum = 0;
  for (const auto& stage : stages->list) {
    if (stage) sum = SaturatingAdd<long long>(sum, stage->star);
  }
  return SaturatingCast<int>(sum);
}

bool ItemExtend::IsCanUnlock(const SaveData& item) {
  // Only checks and deducts nothing. Without a profile the gold balance is 0, so a price of 1 is
  // refused while 0 passes.
  switch (item.unlockType) {
    case UnlockType::Gold: return totalCoin() >= item.unlockPrice;
    case UnlockType::Star: return totalStar() >= item.unlockPrice;
    case UnlockType::Ads: return true;
    default: return false;
  }
}

std::shared_ptr<SaveData> ItemExtend::Clone(const SaveData& temp) {
  auto copy = std::make_shared<SaveData>();
  copy->index = temp.index;
  copy->name = temp.name;
  copy->unlockType = temp.unlockType;
  copy->unlockPrice = temp.unlockPrice;
  copy->isUnlocked = temp.isUnlocked;
  copy->isSelected = temp.isSelected;
  copy->unlockPay = temp.unlockPay;
  return copy;
}

}  // namespace lurk
