/*
 * Answers show requests on the adapter's side, where every path ends in Fail. The waiting variants
 * run the DoWaitReady coroutine on the instance and then call their DoNotWait counterparts, which
 * answer the caller.
 */
#include "game/ads/AdNetworkHelper.h"

namespace lurk {

void AdNetworkHelper::Init(bool /*isDebug*/) { TAG = "[ADNET] "; }

void AdNetworkHelper::ShowRewarded(const AdCallback& onSuccess, const std::string& placementName,
                                   const std::string& itemId, float waitAvaibale) {
  // The wait runs as a routine on the component, so without an instance the caller is answered at
  // once.
  if (instance == nullptr) {
    Log::Error(TAG.value() + "instance NULL");
    if (onSuccess) onSuccess(AdEvent::Fail);
    return;
  }
  // The flag goes in by address so that each poll sees its current value, while the callback and
  // strings are copied because the wait outlives this call. The remaining time is checked before
  // each 0.25 s sleep: a wait of 0.6 polls three times, 0.75 s in total, and a wait of 0 continues
  // immediately.
  instance->StartRoutine(instance->DoWaitReady(
      &RewardIsReady.value(), waitAvaibale,
      [onSuccess, placementName, itemId] { ShowRewardedDoNotWait(onSuccess, placementName, itemId); }));
}

void AdNetworkHelper::ShowRewardedDoNotWait(const AdCallback& onSuccess, const std::string& /*placementName*/,
                                            const std::string& /*itemId*/) {
  if (instance == nullptr) Log::Error(TAG.value() + "instance NULL");
  if (onSuccess) onSuccess(AdEvent::Fail);
}

void AdNetworkHelper::ShowInterstitial(const AdCallback& onSuccess, const std::string& placementName,
                                       const std::string& itemId, float waitAvaibale) {
  if (instance == nullptr) {
    Log::Error(TAG.value() + "instance NULL");
    if (onSuccess) onSuccess(AdEvent::Fail);
    return;
  }
  instance->StartRoutine(instance->DoWaitReady(
      &InterIsReady.value(), waitAvaibale,
      [onSuccess, placementName, itemId] { ShowInterstitialDoNotWait(onSuccess, placementName, itemId); }));
}

void AdNetworkHelper::ShowInterstitialDoNotWait(const AdCallback& onSuccess,
                                                const std::string& /*placementName*/,
                                                const std::string& /*itemId*/) {
  if (instance == nullptr) Log::Error(TAG.value() + "instance NULL");
  if (onSuccess) onSuccess(AdEvent::Fail);
}

void AdNetworkHelper::OnBannerAdLoadedEvent() {
  AdsManager::SetStatus(AdType::Banner, AdEvent::Success, "", "");
  bannerIsLoaded = true;
}

}  // namespace lurk
