// The one entry point through which the game asks for advertising. No ad content is shown: the
// facade answers every show request itself, synchronously and exactly once, under its pacing
// rule (an interstitial is due only some play time after the last successful ad) and, for
// rewarded videos, after a connectivity check. It keeps the process-wide ad counters, accepts
// status reports from the ad-network adapter through SetStatus and broadcasts every status to
// listeners (analytics). Lives on one object of the main scene; operations are static.
#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/time/DateTime.h"
#include "game/ads/AdEvent.h"
#include "game/ads/AdMobile.h"
#include "game/ads/AdType.h"
#include "game/core/CallbackList.h"
#include "game/core/WorldState.h"

namespace lurk {

class Button;
class Toggle;

class AdsManager : public Component {
 public:
  using AdCallback = std::function<void(AdEvent)>;
  using StateChangedList =
      CallbackList<void(AdType currentType, AdEvent currentEvent, const std::string& currentPlacement,
                        const std::string& currentItemId)>;

  // Set in the scene.
  AdMobile adNetWork = AdMobile::AD_NETWORK_0;
  bool initAtStart = true;
  bool useBanner = true;
  float bannerHeight = 68.0f;
  BannerPos bannerPos = BannerPos::BOTTOM;
  Ref<Button> interstitialButton;  // optional test button: TestInterstitial
  Ref<Button> videoRewarded;       // optional test button: TestVideoReward
  Ref<Toggle> isRemoveAds;         // optional switch that removes ads

  // Process-wide state; starts afresh at every launch.
  // What this class keeps for the current world (see WorldState.h).
  struct State {
    float TotalTimePlay = 0.0f;
    int TotalSuccess = 0;
    DateTime LastTimeShowAd{};
    AdType currentType = AdType::Interstitial;
    AdEvent currentEvent = AdEvent::Load;
    std::string currentPlacement{};
    std::string currentItem{};
    StateChangedList OnStateChanged{};
    AdsManager* instance = nullptr;
  };
  static constexpr WorldField<State, &State::TotalTimePlay> TotalTimePlay{};
  static constexpr WorldField<State, &State::TotalSuccess> TotalSuccess{};
  static constexpr WorldField<State, &State::LastTimeShowAd> LastTimeShowAd{};
  static constexpr WorldField<State, &State::currentType> currentType{};
  static constexpr WorldField<State, &State::currentEvent> currentEvent{};
  static constexpr WorldField<State, &State::currentPlacement> currentPlacement{};
  static constexpr WorldField<State, &State::currentItem> currentItem{};
  static constexpr WorldField<State, &State::OnStateChanged> OnStateChanged{};
  static constexpr WorldField<State, &State::instance> instance{};

  static void ShowInterstitial(const AdCallback& onSuccess, const std::string& placementName,
                               const std::string& itemId);
  static void ShowVideoReward(const AdCallback& onSuccess, const std::string& placementName,
                              const std::string& itemId);
  static void SetStatus(AdType adType, AdEvent adEvent, const std::string& placementName,
                        const std::string& itemId);
  static void ShowNoticeOnLoading();
  static void ShowNoticeOnFail(AdEvent adEvent);
  static void DestroyBanner();
  static void SetArea();
  void UpdateArea();
  static void Init();
  void TestInterstitial();
  void TestVideoReward();

  static bool IsTimeToShowAds();
  static bool IsRemoveAds();
  static bool IsConnected();
  static bool InterstitialIsReady() { return true; }
  static bool VideoRewaredIsReady() { return true; }
  static AdMobile AdNetwork();
  static bool UseBanner();
  static bool AutoRewardToInter();
  static bool AutoInterToReward();
  static bool IsDebugMode();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnGameDataLoaded();
};

}  // namespace lurk
