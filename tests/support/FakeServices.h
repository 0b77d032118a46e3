// A profile and a notice board for service tests: every value settable, every notice recorded.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/ServiceNotices.h"
#include "game/ads/ServiceProfile.h"

namespace lurk::testing {

// The getters read plain public fields without a lock, so a test sets them before another thread
// uses the profile. The defaults describe a loaded user with a configuration and a current stage
// who has not removed ads.
class FakeProfile : public ServiceProfile {
 public:
  bool hasUser = true;
  bool hasConfig = true;
  bool removedAds = false;
  std::int64_t limited = 0;
  ServiceUserSummary summary;
  float toShow = 30.0f;
  float reduce = 15.0f;
  bool hasStage = true;
  std::string stageId = "1";
  int stageIndex = 0;
  std::string skinId = "skin_red";
  std::string weaponId = "knife";

  bool HasUser() const override { return hasUser; }
  bool HasConfig() const override { return hasConfig; }
  bool isRemovedAds() const override { return removedAds; }
  void SetRemovedAds(bool value) override { removedAds = value; }
  std::int64_t limitedDateTime() const override { return limited; }
  // Counts into the same summary that UserSummary returns, so a test can preset totals and read
  // the increments back. The count does not depend on removedAds.
  void AddAdViewed(AdType type) override {
    switch (type) {
      case AdType::Interstitial: ++summary.totalAdInterstitial; break;
      case AdType::VideoReward: ++summary.totalAdRewarded; break;
      case AdType::Banner: ++summary.totalAdBanner; break;
    }
  }
  void AddPurchase() override { ++summary.totalPurchased; }
  ServiceUserSummary UserSummary() const override { return summary; }
  float timePlayToShowAds() const override { return toShow; }
  float timePlayReduceToShowAds() const override { return reduce; }
  bool autoRewardToInter() const override { return true; }
  bool autoInterToReward() const override { return true; }
  bool HasCurrentStage() const override { return hasStage; }
  std::string CurrentStageId() const override { return stageId; }
  int CurrentStageIndex() const override { return stageIndex; }
  std::string CurrentSkinId() const override { return skinId; }
  std::string CurrentWeaponId() const override { return weaponId; }
  std::string CatalogueItemId(const Payload& data) const override {
    // Get gives null when the payload holds no std::string, which turns into an empty id; a
    // payload holding "knife" comes back as "knife".
    const std::string* id = data.Get<std::string>();
    return id != nullptr ? *id : std::string();
  }
};

// One mutex guards the recorded notices and the music flag, so services may report from several
// threads. Records are kept in order of arrival and are not cleared.
class FakeNotices : public ServiceNotices {
 public:
  struct Toast {
    std::string text;
    ServiceToastKind kind;
    float seconds;
    // The thread that called ShowToast, so a test can check where a notice was raised.
    std::thread::id thread;
  };
  struct Message {
    std::string title, text, confirm, cancel;
  };

  // Read without the mutex, so set it before other threads start.
  bool debugMode = false;

  void ShowToast(const std::string& text, ServiceToastKind kind, float hideAfterSeconds) override {
    std::lock_guard lock(mutex_);
    toasts_.push_back({text, kind, hideAfterSeconds, std::this_thread::get_id()});
  }
  void ShowMessage(const std::string& title, const std::string& text, const std::string& confirm,
                   const std::string& cancel) override {
    std::lock_guard lock(mutex_);
    messages_.push_back({title, text, confirm, cancel});
  }
  // The second argument is ignored; only the text is recorded.
  void DebugLog(const std::string& text, bool) override {
    std::lock_guard lock(mutex_);
    debug_.push_back(text);
  }
  bool IsDebugMode() const override { return debugMode; }
  void PauseMusic(bool pause) override {
    std::lock_guard lock(mutex_);
    // Keeps the latest request alone: pause followed by resume leaves false, with no trace of the
    // pause.
    musicPaused_ = pause;
  }

  // Returns a copy made while the lock is held, so a test can walk through it while a service adds
  // more. A reference would be read outside the lock.
  std::vector<Toast> Toasts() const {
    std::lock_guard lock(mutex_);
    return toasts_;
  }
  std::vector<Message> Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  std::vector<std::string> DebugLines() const {
    std::lock_guard lock(mutex_);
    return debug_;
  }
  bool MusicPaused() const {
    std::lock_guard lock(mutex_);
    return musicPaused_;
  }

 private:
  // Mutable because the const readers have to lock it too.
  mutable std::mutex mutex_;
  std::vector<Toast> toasts_;
  std::vector<Message> messages_;
  std::vector<std::string> debug_;
  bool musicPaused_ = false;
};

}  // namespace lurk::testing
