/*
 * Chooses which stage becomes current and maintains the stage records. Next and GetRandom both set
 * the choice through the base catalogue's Current; GetRandom also unlocks its pick, which then
 * qualifies for stageSaveList. Loops over `list` skip null entries.
 */
#include "game/data/StagesAsset.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "game/data/DataManager.h"
#include "game/data/DataRandom.h"
#include "game/data/UserData.h"

namespace lurk {

std::vector<std::shared_ptr<StageData>> StagesAsset::stageSaveList() const {
  std::vector<std::shared_ptr<StageData>> out;
  for (const Item& item : list) {
    if (item && (item->isUnlocked || item->unlockPay > 0)) out.push_back(item);
  }
  return out;
}

// Takes the first match in list order, not the smallest higher index, so the list must be sorted
// by index for this to give the nearest stage. Without a match the current stage stays.
const StagesAsset::Item& StagesAsset::Next() {
  const Item current = Current();
  const int currentIndex = current ? current->index : 0;
  for (const Item& item : list) {
    if (item && item->isUnlocked && item->index > currentIndex) {
      Current(item);
      break;
    }
  }
  return Current();
}

const StagesAsset::Item& StagesAsset::GetRandom() {
  int maxIndex = 1000;
  int maxType = 1000;
  const lurk::UserData* user = DataManager::UserData();
  const std::int64_t totalPlay = user != nullptr ? user->TotalPlay() : 0;
  const lurk::GameConfig* config = DataManager::GameConfig();
  const int easyStage = config != nullptr ? config->easyStage : lurk::GameConfig{}.easyStage;
  // For new players only indexes below 9 with a remainder of 0 or 1 pass: 1, 3, 4, 6 and 7
  // qualify, 2, 5 and 8 do not. Otherwise the remainder test passes everything.
  if (totalPlay < easyStage) {
    maxIndex = 9;
    maxType = 2;
  }

  std::vector<std::pair<float, Item>> candidates;
  for (const Item& item : list) {
    if (item && item->index < maxIndex && item->index % 3 < maxType) candidates.emplace_back(0.0f, item);
  }
  // Sorting on one random key per candidate shuffles them, so the front entry is the random pick.
  for (auto& c : candidates) c.first = DataRandom::Value();
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  Log::Infof("GetRandom: {}", candidates.size());

  if (!candidates.empty()) {
    const Item& chosen = candidates.front().second;
    chosen->isUnlocked = true;
    Current(chosen);
  }
  return Current();
}

void StagesAsset::ResetData() {
  BaseAsset<StageData>::ResetData();
  for (const Item& s : list) {
    if (!s) continue;
    s->totalComplete = 0;
    s->totalFail = 0;
    s->totalPlay = 0;
    s->totalReborn = 0;
    s->totalRestart = 0;
    s->totalTimePlay = 0;
    s->process = 0;
    s->score = 0;
    s->star = 0;
    s->combo = 0;
    s->time = 0;
  }
}

// Numbering continues from the list's size: with 12 entries, a maxLevel of 15 adds 13, 14 and 15,
// and 12 or less adds nothing.
void StagesAsset::AddLevel(int maxLevel) {
  for (int n = static_cast<int>(list.size()) + 1; n <= maxLevel; ++n) {
    auto stage = std::make_shared<StageData>();
    stage->name = "Stage " + std::to_string(n);
    stage->id = "Stage_" + std::to_string(n);
    stage->index = n;
    stage->unlockType = UnlockType::Star;
    stage->unlockBy = UnlockType::Star;
    stage->unlockPrice = 1;
    list.push_back(std::move(stage));
  }
}

}  // namespace lurk
