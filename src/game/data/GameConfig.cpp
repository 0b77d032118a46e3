/*
 * Copies the settings to and from a save record, one named field per member. The two lists mirror
 * each other.
 */
#include "game/data/GameConfig.h"

namespace lurk {

// The strings are the stored keys, so a rename must be made here and in ReadSave together. That
// includes "promtRateAtWin", whose spelling is part of the format.
void GameConfig::WriteSave(SaveNode& r) const {
  r.Put("timePlayToShowAds", timePlayToShowAds);
  r.Put("timePlayReduceToShowAds", timePlayReduceToShowAds);
  r.Put("rebornType", rebornType);
  r.Put("rebornBy", rebornBy);
  r.Put("suggestUpdateVersion", suggestUpdateVersion);
  r.Put("rewardCount", rewardCount);
  r.Put("easyStage", easyStage);
  r.Put("promtRateAtWin", promtRateAtWin);
  r.Put("autoRewardToInter", autoRewardToInter);
  r.Put("autoInterToReward", autoInterToReward);
}

void GameConfig::ReadSave(const SaveNode& r) {
  r.Get("timePlayToShowAds", timePlayToShowAds);
  r.Get("timePlayReduceToShowAds", timePlayReduceToShowAds);
  r.Get("rebornType", rebornType);
  r.Get("rebornBy", rebornBy);
  r.Get("suggestUpdateVersion", suggestUpdateVersion);
  r.Get("rewardCount", rewardCount);
  r.Get("easyStage", easyStage);
  r.Get("promtRateAtWin", promtRateAtWin);
  r.Get("autoRewardToInter", autoRewardToInter);
  r.Get("autoInterToReward", autoInterToReward);
}

}  // namespace lurk
