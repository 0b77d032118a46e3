// The generic base of an ad-network adapter (T is the concrete adapter): the network
// identifiers, the pending show callbacks, readiness flags and retry counters, and the handlers
// that turn every network outcome into a status report to AdsManager plus one answer to the
// pending caller. A network binding calls the handlers, possibly from its own thread: the
// rewarded-success handler reports at once and hands the caller's answer to the main thread;
// the others answer directly. Statics exist once per adapter class.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "game/ads/AdEvent.h"
#include "game/ads/AdType.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ServiceNotices.h"
#include "game/core/WorldState.h"

namespace lurk {

template <typename T>
class AdsBase : public Component {
 public:
  using AdCallback = std::function<void(AdEvent)>;

  std::string sdkKey;
  std::string appIdANDROID, interIdANDROID, rewardIdANDROID;
  std::string appIdIPHONE, interIdIPHONE, rewardIdIPHONE;
  int interCountMax = 3;
  std::string interPlacemenetName = "Default";
  std::string interItemId = "Default";
  AdCallback onInterShowSuccess;
  int rewardCountMax = 3;
  std::string rewardPlacementName = "Default";
  std::string rewardItemId = "Default";
  AdCallback onRewardShowSuccess;
  AdEvent rewardEvent = AdEvent::NotAvailable;
  int bannerCountMax = 3;
  bool isInit = false;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    std::string TAG = "[ADS] ";
    std::string AppKeyId = "UnSupport";
    std::string InterUnitId{};
    std::string RewardUnitId{};
    int InterCountTry = 0;
    int RewardCountTry = 0;
    int BannerCountTry = 0;
    bool InterIsReady = false;
    bool RewardIsReady = false;
    T* instance = nullptr;
  };
  static constexpr WorldField<State, &State::TAG> TAG{};
  static constexpr WorldField<State, &State::AppKeyId> AppKeyId{};
  static constexpr WorldField<State, &State::InterUnitId> InterUnitId{};
  static constexpr WorldField<State, &State::RewardUnitId> RewardUnitId{};
  static constexpr WorldField<State, &State::InterCountTry> InterCountTry{};
  static constexpr WorldField<State, &State::RewardCountTry> RewardCountTry{};
  static constexpr WorldField<State, &State::BannerCountTry> BannerCountTry{};
  static constexpr WorldField<State, &State::InterIsReady> InterIsReady{};
  static constexpr WorldField<State, &State::RewardIsReady> RewardIsReady{};
  static constexpr WorldField<State, &State::instance> instance{};

  // Creation: pick the identifiers of the running platform and become the instance.
  void Awake() override {
#if defined(__ANDROID__)
    AppKeyId = appIdANDROID;
    InterUnitId = interIdANDROID;
    RewardUnitId = rewardIdANDROID;
#elif defined(__APPLE__)
    AppKeyId = appIdIPHONE;
    InterUnitId = interIdIPHONE;
    RewardUnitId = rewardIdIPHONE;
#endif
    instance = static_cast<T*>(this);
    dispatcher_ = &world().dispatcher();
  }
  void OnDestroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }

  // Network hooks.
  virtual void RewardInit() = 0;
  virtual void RewardLoad() = 0;
  virtual void RewardOnReady() = 0;
  virtual void InterInit() = 0;
  virtual void InterLoad() = 0;
  virtual void InterOnReady() = 0;
  virtual void InitBanner() = 0;
  virtual void LoadBanner() = 0;

  // Rewarded outcomes.
  virtual void RewardOnLoadFailed(const std::string& error, const std::optional<std::string>& obj) {
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Fail, rewardPlacementName, rewardItemId);
    RewardIsReady = false;
    PauseApp(false);
    AnswerAndForget(onRewardShowSuccess, AdEvent::Fail);
    if (RewardCountTry >= rewardCountMax) return;
    if (obj) {
      Log::Error(TAG.value() + "RewardOnLoadFailed " + error + " rewardIsReady: " +
                 (RewardIsReady ? "True" : "False") + " " + *obj + " re-trying in 3 seconds count " +
                 std::to_string(RewardCountTry) + "/" + std::to_string(rewardCountMax));
    }
    RewardCountTry += 1;
    InvokeLater(3.0f, [](AdsBase& self) { self.RewardLoad(); });
  }
  virtual void RewardOnShowFailed(const std::string& /*error*/, const std::optional<std::string>& /*obj*/) {
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Fail, rewardPlacementName, rewardItemId);
    RewardIsReady = false;
    PauseApp(false);
    AnswerAndForget(onRewardShowSuccess, AdEvent::Fail);
  }
  virtual void RewardOnShowSuscess(const std::optional<std::string>& obj) {
    if (obj) Log::Info("ADS RewardOnShowSuscess: " + *obj);
    rewardEvent = AdEvent::Success;
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Success, rewardPlacementName, rewardItemId);
    // The reward is granted on the main thread; the game stays paused until the ad closes.
    ToMainThread([this] {
      Log::Info(std::string("ADS RewardOnShowSuscess: ") + (onRewardShowSuccess ? "callback" : "null"));
      AnswerAndForget(onRewardShowSuccess, AdEvent::Success);
    });
  }
  virtual void RewardOnClick(const std::optional<std::string>& /*obj*/) {
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Click, rewardPlacementName, rewardItemId);
  }
  virtual void RewardOnClose() {
    PauseApp(false);
    rewardEvent = AdEvent::Load;
    RewardLoad();
  }

  // Interstitial outcomes.
  virtual void InterOnLoadFailed(const std::optional<std::string>& obj) {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Fail, interPlacemenetName, interItemId);
    InterIsReady = false;
    PauseApp(false);
    AnswerAndForget(onInterShowSuccess, AdEvent::Fail);
    if (InterCountTry >= interCountMax) return;
    if (obj) {
      Log::Error(TAG.value() + "InterOnLoadFailed " + *obj + " re-trying in 3 seconds " +
                 std::to_string(InterCountTry) + "/" + std::to_string(interCountMax));
    }
    InterCountTry += 1;
    InvokeLater(3.0f, [](AdsBase& self) { self.InterLoad(); });
  }
  virtual void InterOnShowFailed(const std::optional<std::string>& /*obj*/) {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Fail, interPlacemenetName, interItemId);
    InterIsReady = false;
    PauseApp(false);
    AnswerAndForget(onInterShowSuccess, AdEvent::Fail);
    InterLoad();
  }
  virtual void InterOnShowSuscess() {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Success, interPlacemenetName, interItemId);
    AnswerAndForget(onInterShowSuccess, AdEvent::Success);
  }
  virtual void InterOnClick() {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Click, interPlacemenetName, interItemId);
  }
  virtual void InterOnClose() {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Close, interPlacemenetName, interItemId);
    InterLoad();
    PauseApp(false);
  }

  // For a network binding: an ad goes on screen.
  void RewardShow(const AdCallback& status, const std::string& placementName, const std::string& itemId) {
    rewardEvent = AdEvent::Show;
    InterCountTry = 0;
    rewardPlacementName = placementName;
    rewardItemId = itemId;
    onRewardShowSuccess = status;
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Show, placementName, itemId);
    PauseApp(true);
  }
  void InterShow(const AdCallback& status, const std::string& placementName, const std::string& itemId) {
    interItemId = itemId;
    onInterShowSuccess = status;
    interPlacemenetName = placementName;
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Show, placementName, itemId);
    PauseApp(true);
  }
  // While an ad covers the game, game time and the music stop.
  void PauseApp(bool pause) {
    world().time().timeScale = pause ? 0.0f : 1.0f;
    ServiceNotices::Current().PauseMusic(pause);
  }

 protected:
  static void AnswerAndForget(AdCallback& pending, AdEvent event) {
    AdCallback callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(event);
  }

  // Waits for the kind's readiness flag, 0.25 s of game time per poll, then runs `then`.
  Routine DoWaitReady(const bool* ready, float waitAvaibale, std::function<void()> then) {
    float remaining = waitAvaibale;
    while (!*ready && remaining > 0.0f) {
      remaining -= 0.25f;
      co_await Seconds{0.25f};
    }
    then();
  }

 private:
  Routine DoInvoke(float seconds, void (*call)(AdsBase&)) {
    co_await Seconds{seconds};
    call(*this);
  }
  // Scheduling goes through the main thread: outcome handlers may run on the network's thread.
  void InvokeLater(float seconds, void (*call)(AdsBase&)) {
    ToMainThread([this, seconds, call] { StartRoutine(DoInvoke(seconds, call)); });
  }
  void ToMainThread(std::function<void()> action) {
    if (dispatcher_ != nullptr) {
      dispatcher_->Enqueue(std::move(action));
    } else {
      action();
    }
  }

  MainThreadDispatcher* dispatcher_ = nullptr;
};

}  // namespace lurk
