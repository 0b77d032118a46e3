/*
 * Answers the game's ad requests from local state: callbacks run before the show call returns,
 * without waiting for the adapter. Interstitials must pass IsTimeToShowAds, which combines the
 * profile, its configuration and the time of the last success; rewarded videos need only a
 * connection. Reports take a separate path through SetStatus, which stores the latest status,
 * restarts the pacing on Success and then notifies listeners. Awake has to run first, since
 * without an instance requests are refused and reports dropped.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdNetworkHelper.h"
#include "game/ads/ServiceNotices.h"
#include "game/ads/ServiceProfile.h"
#include "game/core/GameStateManager.h"

namespace lurk {

namespace {

// Callers may pass an empty callback; invoking an empty std::function would throw.
void Answer(const AdsManager::AdCallback& callback, AdEvent event) {
  if (callback) callback(event);
}

// A standard exception from the notice layer is logged and swallowed here, because ShowVideoReward
// shows its toast before answering and would otherwise leave its caller without an answer.
void Toast(const std::string& text, ServiceToastKind kind, float seconds) {
  try {
    ServiceNotices::Current().ShowToast(text, kind, seconds);
  } catch (const std::exception& e) {
    Log::Errorf("[ADS] Exception: {}", e.what());
  }
}

}  // namespace

void AdsManager::Awake() {
  instance = this;
  ServiceProfile::OnLoaded.Add(Delegate<void()>(this, &AdsManager::OnGameDataLoaded));
}

void AdsManager::Start() {
  // The scene's optional controls are wired here, once the builder has assigned them.
  if (Toggle* toggle = isRemoveAds.Get()) {
    toggle->onValueChanged.AddListener([](bool) {
      // The new value is not taken from the argument: IsRemoveAds reads the toggle itself and
      // stores its state in the profile.
      if (IsRemoveAds()) DestroyBanner();
    });
  }
  if (Button* button = interstitialButton.Get()) button->onClick.AddListener([this] { TestInterstitial(); });
  if (Button* button = videoRewarded.Get()) button->onClick.AddListener([this] { TestVideoReward(); });
  // With initAtStart off, Init waits for OnGameDataLoaded instead, and then runs on each profile
  // announcement.
  if (initAtStart) Init();
}

void AdsManager::OnDestroy() {
  ServiceProfile::OnLoaded.Remove(Delegate<void()>(this, &AdsManager::OnGameDataLoaded));
  // The check keeps a manager that has since become the instance from being cleared by the old
  // one's destruction.
  if (instance == this) instance = nullptr;
}

void AdsManager::OnGameDataLoaded() {
  if (!initAtStart) Init();
  if (IsRemoveAds()) DestroyBanner();
}

// More than a query: while the profile does not have ads removed, the scene's toggle state is
// written into it. Once the flag is set the toggle is no longer consulted, so switching it off
// does not bring ads back here.
bool AdsManager::IsRemoveAds() {
  const ServiceProfile* profile = ServiceProfile::Current();
  if (instance == nullptr || profile == nullptr || !profile->HasUser()) return false;
  if (const Toggle* toggle = instance->isRemoveAds.Get(); toggle != nullptr && !profile->isRemovedAds()) {
    ServiceProfile::Current()->SetRemovedAds(toggle->isOn());
  }
  // Ads are off either permanently through the flag or temporarily, while the profile's limit
  // still lies in the future.
  return profile->limitedDateTime() > DateTime::Now().Ticks() || profile->isRemovedAds();
}

bool AdsManager::IsTimeToShowAds() {
  const ServiceProfile* profile = ServiceProfile::Current();
  // Without a user and a configuration there is no interval to apply, so no interstitial is due.
  if (profile == nullptr || !profile->HasUser() || !profile->HasConfig()) return false;
  if (IsRemoveAds()) {
    Log::Info("limitedDateTime: " + std::to_string(profile->limitedDateTime()) +
              " isRemovedAds: " + (profile->isRemovedAds() ? "True" : "False"));
    return false;
  }
  const int n = TotalSuccess;
  const float toShow = profile->timePlayToShowAds();
  const float reduce = profile->timePlayReduceToShowAds();
  // The clamp yields 1 before the first success and 0 from then on, so the extra time applies only
  // to the first ad. With toShow 60 and reduce 30, the interval is 90 s while n is 0 and 60 s for
  // n of 1 or more.
  const float interval = toShow + static_cast<float>(std::clamp(1 - n, 0, 1)) * reduce;
  if (LastTimeShowAd.value().AddSeconds(interval) < DateTime::Now()) {
    // The figure after "timePlayToShowAds: " is this expression, not the interval above.
    const int shown = std::min(n, 2);
    ServiceNotices::Current().DebugLog(
        fmt::format("totalTimePlay: {:.1f} timePlayToShowAds: {} showSuscess: {}", TotalTimePlay,
                    toShow + reduce * static_cast<float>(shown), shown),
        false);
    return true;
  }
  Log::Info("Not time to show Ads!");
  return false;
}

bool AdsManager::IsConnected() { return Reachability::Current() != NetworkReachability::NotReachable; }

void AdsManager::ShowInterstitial(const AdCallback& onSuccess, const std::string& placementName,
                                  const std::string& itemId) {
  (void)placementName;
  (void)itemId;
  if (instance == nullptr) {
    Log::Error("[AdsManager] NULL");
    Answer(onSuccess, AdEvent::NotAvailable);
    return;
  }
  if (!IsTimeToShowAds()) {
    // This answer also covers a missing profile or configuration and removed ads, not just an
    // interval still running.
    Answer(onSuccess, AdEvent::NotTimeToShow);
    return;
  }
  Answer(onSuccess, AdEvent::Success);
}

void AdsManager::ShowVideoReward(const AdCallback& onSuccess, const std::string& placementName,
                                 const std::string& itemId) {
  if (instance == nullptr) {
    Log::Error("[AdsManager] NULL");
    Answer(onSuccess, AdEvent::NotAvailable);
    return;
  }
  if (!IsConnected()) {
    // The popup is optional: if it throws a standard exception, the status report and the caller's
    // answer must still follow.
    try {
      ServiceNotices::Current().ShowMessage(
          "Connection Error",
          "Failed to connect to server. Please check your internet connection and try again!", "Okie",
          "Cancel");
    } catch (const std::exception& e) {
      Log::Errorf("[ADS] Exception: {}", e.what());
    }
    SetStatus(AdType::VideoReward, AdEvent::NotInternet, placementName, itemId);
    Answer(onSuccess, AdEvent::NotInternet);
    return;
  }
  ShowNoticeOnLoading();
  Answer(onSuccess, AdEvent::Success);
}

void AdsManager::SetStatus(AdType adType, AdEvent adEvent, const std::string& placementName,
                           const std::string& itemId) {
  if (instance == nullptr) return;
  // The fields are set before the broadcast, so a listener that reads them sees the status it is
  // being told about.
  currentType = adType;
  currentEvent = adEvent;
  currentPlacement = placementName;
  currentItem = itemId;
  // Success of any ad type restarts the interval that IsTimeToShowAds measures and ends the longer
  // first one.
  if (adEvent == AdEvent::Success) {
    TotalTimePlay = 0.0f;
    LastTimeShowAd = DateTime::Now();
    TotalSuccess += 1;
  }
  // While an ad is on screen the profile is not saved on application pause.
  GameStateManager::isBusy = adEvent == AdEvent::Show;
  OnStateChanged.Invoke(currentType, currentEvent, currentPlacement, currentItem);
  ServiceNotices::Current().DebugLog(
      fmt::format("{} {} {} {}", AdTypeName(adType), AdEventName(adEvent), placementName, itemId), false);
}

void AdsManager::ShowNoticeOnLoading() {
  Toast("Time to show ads... please wait!", ServiceToastKind::Loading, 3.0f);
}

// Events without a case here, such as Cancel or NotTimeToShow, show no toast.
void AdsManager::ShowNoticeOnFail(AdEvent adEvent) {
  switch (adEvent) {
    case AdEvent::Fail: Toast("Something wrong, please try again...!", ServiceToastKind::Error, 3.0f); break;
    case AdEvent::NotAvailable:
      Toast("Video not ready, please try again...!", ServiceToastKind::Error, 3.0f);
      break;
    case AdEvent::NotInternet:
      Toast("Please check your internet connection...!", ServiceToastKind::Error, 3.0f);
      break;
    default: break;
  }
}

void AdsManager::DestroyBanner() {
  switch (AdNetwork()) {
    case AdMobile::AD_NETWORK_0: Log::Error("[ADS] DestroyBanner is not implemented for AD_NETWORK_0"); break;
    case AdMobile::AD_NETWORK_1: break;  // no banner is ever shown
    case AdMobile::AD_NETWORK_2: Log::Error("[ADS] DestroyBanner is not implemented for AD_NETWORK_2"); break;
  }
}

void AdsManager::SetArea() {
  if (IsRemoveAds()) DestroyBanner();
}

void AdsManager::UpdateArea() { SetArea(); }

void AdsManager::Init() {
  if (instance == nullptr) {
    Log::Error("[AdsManager] NULL");
    return;
  }
  switch (instance->adNetWork) {
    case AdMobile::AD_NETWORK_0: Log::Error("[ADS] Init is not implemented for AD_NETWORK_0"); break;
    case AdMobile::AD_NETWORK_1: AdNetworkHelper::Init(IsDebugMode()); break;
    case AdMobile::AD_NETWORK_2: Log::Error("[ADS] Init is not implemented for AD_NETWORK_2"); break;
  }
}

void AdsManager::TestInterstitial() {
  // Backdating the last ad makes the interval check pass, though a loaded profile with ads not
  // removed is still needed. TotalTimePlay affects only the debug text.
  LastTimeShowAd = DateTime::Make(1999, 1, 1);
  TotalTimePlay = 9999.0f;
  ShowInterstitial([](AdEvent e) { Log::Info(std::string("Test Interstitial: ") + AdEventName(e)); },
                   "TestInterstitialName", "TestInterstitialId");
}

void AdsManager::TestVideoReward() {
  // ShowVideoReward ignores the pacing, but the backdated time stays and can make the next
  // interstitial due.
  LastTimeShowAd = DateTime::Make(1999, 1, 1);
  TotalTimePlay = 9999.0f;
  ShowVideoReward([](AdEvent e) { Log::Info(std::string("Test VideoReward: ") + AdEventName(e)); },
                  "TestVideoRewardName", "TestVideoRewardId");
}

AdMobile AdsManager::AdNetwork() {
  return instance != nullptr ? instance->adNetWork : AdMobile::AD_NETWORK_0;
}

bool AdsManager::UseBanner() { return instance != nullptr && instance->useBanner; }

bool AdsManager::AutoRewardToInter() {
  const ServiceProfile* profile = ServiceProfile::Current();
  // The fallback is true until a configuration is available.
  return profile != nullptr && profile->HasConfig() ? profile->autoRewardToInter() : true;
}

bool AdsManager::AutoInterToReward() {
  const ServiceProfile* profile = ServiceProfile::Current();
  return profile != nullptr && profile->HasConfig() ? profile->autoInterToReward() : true;
}

bool AdsManager::IsDebugMode() { return ServiceNotices::Current().IsDebugMode(); }

}  // namespace lurk
