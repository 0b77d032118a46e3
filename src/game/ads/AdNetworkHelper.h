// The one ad-network adapter. No network is attached: its hooks are empty, the readiness flags
// never rise, and its show operations answer Fail after their wait. It fixes the contract a
// network binding would use: the outcome handlers of AdsBase.
#pragma once

#include <string>

#include "game/ads/AdsBase.h"

namespace lurk {

class AdNetworkHelper : public AdsBase<AdNetworkHelper> {
 public:
  bool bannerIsLoaded = false;

  static void Init(bool isDebug);
  // Waits up to waitAvaibale seconds of game time for a loaded ad, then shows it (answers Fail
  // while no network is attached).
  static void ShowRewarded(const AdCallback& onSuccess, const std::string& placementName,
                           const std::string& itemId, float waitAvaibale);
  static void ShowRewardedDoNotWait(const AdCallback& onSuccess, const std::string& placementName,
                                    const std::string& itemId);
  static void ShowInterstitial(const AdCallback& onSuccess, const std::string& placementName,
                               const std::string& itemId, float waitAvaibale);
  static void ShowInterstitialDoNotWait(const AdCallback& onSuccess, const std::string& placementName,
                                        const std::string& itemId);
  void OnBannerAdLoadedEvent();

  void RewardInit() override {}
  void RewardLoad() override {}
  void RewardOnReady() override {}
  void InterInit() override {}
  void InterLoad() override {}
  void InterOnReady() override {}
  void InitBanner() override {}
  void LoadBanner() override {}
};

}  // namespace lurk
