// Tunable game settings. Not saved: the shipped configuration data (ConfigAsset) holds one, and
// remote configuration overwrites the ad pacing values and the suggested update build at start-up.
#pragma once

#include <string_view>

#include "engine/platform/SaveNode.h"
#include "game/data/RebornBy.h"
#include "game/data/RebornType.h"

namespace lurk {

struct GameConfig {
  static constexpr std::string_view SaveTypeName = "GameConfig";

  float timePlayToShowAds = 30;        // seconds between interstitial ads
  float timePlayReduceToShowAds = 15;  // extra seconds the ad pacing adds to that interval
  RebornType rebornType = RebornType::Continue;
  RebornBy rebornBy = RebornBy::Ads;
  int suggestUpdateVersion = 1909090100;  // a running build below this asks for an update
  int rewardCount = 5;                    // stages won per special-offer skin
  int easyStage = 5;                      // attempts during which random stages stay easy
  int promtRateAtWin = 5;                 // cadence of the rating prompt
  bool autoRewardToInter = true;
  bool autoInterToReward = true;

  void WriteSave(SaveNode& record) const;
  void ReadSave(const SaveNode& record);
};

}  // namespace lurk
