#include "game/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdNetworkHelper.h"
#include "game/core/GameStateManager.h"
#include "support/FakeServices.h"

namespace lurk {
namespace {

using testing::FakeNotices;
using testing::FakeProfile;

class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameStateManager::isBusy = false;
    ServiceNotices::Install(notices_);
    ServiceProfile::Install(&profile_);
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    LocalClock::SetSource([this] { return now_; });
    GameObject* go = world_.scene().CreateGameObject("AdsManager");
    ads_ = go->AddComponent<AdsManager>();
    ads_->adNetWork = AdMobile::AD_NETWORK_1;
    world_.Step();
    AdsManager::OnStateChanged.Add(AdsManager::StateChangedList::Callback(
        this, [this](AdType t, AdEvent e, const std::string& p, const std::string& i) {
          statuses_.push_back({t, e, p, i});
        }));
  }
  void TearDown() override {
    ServiceProfile::Install(nullptr);
    ServiceNotices::Install(nullptr);
    Reachability::ClearOverride();
    LocalClock::Reset();
  }

  // Answers of one request: exactly one, before the call returns.
  AdEvent Interstitial(const std::string& placement = "ResultScreen",
                       const std::string& item = "nextOnResult") {
    std::vector<AdEvent> answers;
    AdsManager::ShowInterstitial([&](AdEvent e) { answers.push_back(e); }, placement, item);
    EXPECT_EQ(answers.size(), 1u);
    return answers.empty() ? AdEvent::Cancel : answers.front();
  }
  AdEvent Reward(const std::string& placement = "MoreCoinInMain", const std::string& item = "Coin_150") {
    std::vector<AdEvent> answers;
    AdsManager::ShowVideoReward([&](AdEvent e) { answers.push_back(e); }, placement, item);
    EXPECT_EQ(answers.size(), 1u);
    return answers.empty() ? AdEvent::Cancel : answers.front();
  }

  struct Status {
    AdType type;
    AdEvent event;
    std::string placement, item;
  };

  World world_;
  AdsManager* ads_ = nullptr;
  FakeProfile profile_;
  std::shared_ptr<FakeNotices> notices_ = std::make_shared<FakeNotices>();
  DateTime now_ = DateTime::Make(2026, 12, 23, 10, 0, 0);
  std::vector<Status> statuses_;
};

TEST_F(AdsManagerTest, PacingIntervalIsLongerUntilTheFirstSuccessAndLogsItsOddFigure) {
  LogCapture log;
  EXPECT_EQ(Interstitial(), AdEvent::Success) << "the first request after launch is always due";
  ASSERT_FALSE(notices_->DebugLines().empty());
  EXPECT_EQ(notices_->DebugLines().back(), "totalTimePlay: 0.0 timePlayToShowAds: 30 showSuscess: 0");

  // Before any success the interval is 30 + 15 s.
  AdsManager::LastTimeShowAd = now_;
  AdsManager::TotalTimePlay = 12.34f;
  now_ = now_.AddSeconds(44);
  EXPECT_EQ(Interstitial(), AdEvent::NotTimeToShow);
  EXPECT_TRUE(log.Contains("Not time to show Ads!"));
  now_ = now_.AddSeconds(2);
  EXPECT_EQ(Interstitial(), AdEvent::Success);
  EXPECT_EQ(notices_->DebugLines().back(), "totalTimePlay: 12.3 timePlayToShowAds: 30 showSuscess: 0");

  // After a success it is 30 s, and the figure printed grows with the count up to two.
  const DateTime shown = now_;
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::Success, "ResultScreen", "nextOnResult");
  EXPECT_EQ(AdsManager::LastTimeShowAd, shown);
  EXPECT_EQ(AdsManager::TotalSuccess, 1);
  EXPECT_EQ(AdsManager::TotalTimePlay, 0.0f);
  now_ = shown.AddSeconds(30);
  EXPECT_EQ(Interstitial(), AdEvent::NotTimeToShow) << "strictly later than the interval";
  now_ = shown.AddSeconds(31);
  EXPECT_EQ(Interstitial(), AdEvent::Success);
  EXPECT_EQ(notices_->DebugLines().back(), "totalTimePlay: 0.0 timePlayToShowAds: 45 showSuscess: 1");
  AdsManager::SetStatus(AdType::Banner, AdEvent::Success, "", "");
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::Success, "", "");
  now_ = now_.AddSeconds(31);
  EXPECT_EQ(Interstitial(), AdEvent::Success);
  EXPECT_EQ(notices_->DebugLines().back(), "totalTimePlay: 0.0 timePlayToShowAds: 60 showSuscess: 2");
}

TEST_F(AdsManagerTest, RemovedAdsAreNeverDue) {
  struct Case {
    bool removed;
    std::int64_t limited;
    bool expectRemoved;
    const char* line;
  };
  const std::int64_t future = now_.AddDays(2).Ticks();
  const std::int64_t past = now_.AddDays(-2).Ticks();
  const Case cases[] = {
      {false, future, true, "isRemovedAds: False"},
      {true, 0, true, "isRemovedAds: True"},
      {false, past, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limited);
    profile_.removedAds = c.removed;
    profile_.limited = c.limited;
    LogCapture log;
    EXPECT_EQ(AdsManager::IsRemoveAds(), c.expectRemoved);
    EXPECT_EQ(Interstitial(), c.expectRemoved ? AdEvent::NotTimeToShow : AdEvent::Success);
    if (c.line != nullptr) {
      EXPECT_TRUE(log.Contains("limitedDateTime: " + std::to_string(c.limited) + " " + c.line));
    }
  }
  profile_.hasUser = false;
  EXPECT_FALSE(AdsManager::IsRemoveAds());
  EXPECT_EQ(Interstitial(), AdEvent::NotTimeToShow) << "no profile: the pacing rule answers false";
}

TEST_F(AdsManagerTest, RewardedWithoutNetworkShowsThePopupAndBroadcasts) {
  Reachability::SetOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Reward(), AdEvent::NotInternet);
  ASSERT_EQ(notices_->Messages().size(), 1u);
  const auto m = notices_->Messages().front();
  EXPECT_EQ(m.title, "Connection Error");
  EXPECT_EQ(m.text, "Failed to connect to server. Please check your internet connection and try again!");
  EXPECT_EQ(m.confirm, "Okie");
  EXPECT_EQ(m.cancel, "Cancel");
  EXPECT_TRUE(notices_->Toasts().empty()) << "no loading toast";
  ASSERT_EQ(statuses_.size(), 1u);
  EXPECT_EQ(statuses_[0].type, AdType::VideoReward);
  EXPECT_EQ(statuses_[0].event, AdEvent::NotInternet);
  EXPECT_EQ(statuses_[0].placement, "MoreCoinInMain");
  EXPECT_EQ(statuses_[0].item, "Coin_150");
  EXPECT_EQ(notices_->DebugLines().back(), "VideoReward NotInternet MoreCoinInMain Coin_150");
  EXPECT_EQ(Interstitial(), AdEvent::Success) << "interstitials do not check the network";
}

TEST_F(AdsManagerTest, RewardedWithNetworkAnswersAtOnceUnderTheLoadingToast) {
  EXPECT_EQ(Reward(), AdEvent::Success);
  ASSERT_EQ(notices_->Toasts().size(), 1u);
  EXPECT_EQ(notices_->Toasts()[0].text, "Time to show ads... please wait!");
  EXPECT_EQ(notices_->Toasts()[0].kind, ServiceToastKind::Loading);
  EXPECT_EQ(notices_->Toasts()[0].seconds, 3.0f);
  EXPECT_TRUE(statuses_.empty()) << "the facade's own answers report no status";
  EXPECT_EQ(AdsManager::TotalSuccess, 0);
}

TEST_F(AdsManagerTest, ShowStatusSetsTheBusyFlagAndAnyOtherClearsIt) {
  for (AdEvent after : {AdEvent::Close, AdEvent::Success, AdEvent::Fail}) {
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Show, "p", "i");
    EXPECT_TRUE(GameStateManager::isBusy);
    AdsManager::SetStatus(AdType::VideoReward, after, "p", "i");
    EXPECT_FALSE(GameStateManager::isBusy) << AdEventName(after);
  }
  EXPECT_EQ(AdsManager::currentEvent, AdEvent::Fail);
  EXPECT_EQ(statuses_.size(), 6u);
}

TEST_F(AdsManagerTest, FailureNotices) {
  const std::pair<AdEvent, const char*> cases[] = {
      {AdEvent::Fail, "Something wrong, please try again...!"},
      {AdEvent::NotAvailable, "Video not ready, please try again...!"},
      {AdEvent::NotInternet, "Please check your internet connection...!"},
      {AdEvent::Success, nullptr},
      {AdEvent::NotTimeToShow, nullptr},
  };
  for (const auto& [event, text] : cases) {
    const auto before = notices_->Toasts().size();
    AdsManager::ShowNoticeOnFail(event);
    if (text == nullptr) {
      EXPECT_EQ(notices_->Toasts().size(), before) << AdEventName(event);
    } else {
      ASSERT_EQ(notices_->Toasts().size(), before + 1) << AdEventName(event);
      EXPECT_EQ(notices_->Toasts().back().text, text);
      EXPECT_EQ(notices_->Toasts().back().kind, ServiceToastKind::Error);
    }
  }
}

TEST_F(AdsManagerTest, TestButtonsForceARequest) {
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::Success, "", "");
  LogCapture log;
  ads_->TestInterstitial();
  EXPECT_TRUE(log.Contains("Test Interstitial: Success"));
  EXPECT_EQ(AdsManager::TotalTimePlay, 9999.0f);
  ads_->TestVideoReward();
  EXPECT_TRUE(log.Contains("Test VideoReward: Success"));
}

TEST_F(AdsManagerTest, SceneControlsRemoveAdsAndForceRequests) {
  World world;
  Toggle* toggle = world.scene().CreateGameObject("RemoveAds")->AddComponent<Toggle>();
  Button* inter = world.scene().CreateGameObject("TestInter")->AddComponent<Button>();
  AdsManager* ads = world.scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>();
  ads->adNetWork = AdMobile::AD_NETWORK_1;
  ads->isRemoveAds = toggle;
  ads->interstitialButton = inter;
  toggle->SetIsOnWithoutNotify(false);
  world.Step();
  EXPECT_FALSE(AdsManager::IsRemoveAds());
  LogCapture log;
  inter->onClick.Invoke();
  EXPECT_TRUE(log.Contains("Test Interstitial: Success"));
  toggle->SetIsOn(true);
  EXPECT_TRUE(AdsManager::IsRemoveAds()) << "the switch is copied into the profile";
  EXPECT_TRUE(profile_.removedAds);
  toggle->SetIsOn(false);
  EXPECT_TRUE(AdsManager::IsRemoveAds()) << "a removal in the profile is not undone by the switch";
}

TEST_F(AdsManagerTest, WithoutTheFacadeRequestsAnswerNotAvailable) {
  world_.scene().Destroy(ads_->gameObject());
  world_.Step();
  ASSERT_EQ(AdsManager::instance, nullptr);
  LogCapture log;
  EXPECT_EQ(Interstitial(), AdEvent::NotAvailable);
  EXPECT_EQ(Reward(), AdEvent::NotAvailable);
  EXPECT_EQ(log.Count("[AdsManager] NULL"), 2);
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::Success, "", "");
  EXPECT_EQ(AdsManager::TotalSuccess, 0);
  EXPECT_TRUE(statuses_.empty());
  EXPECT_FALSE(AdsManager::IsRemoveAds());
}

TEST_F(AdsManagerTest, InitStartsTheSelectedNetwork) {
  AdNetworkHelper::TAG = "[ADS] ";
  AdsManager::Init();
  EXPECT_EQ(AdNetworkHelper::TAG, "[ADNET] ");
  for (AdMobile other : {AdMobile::AD_NETWORK_0, AdMobile::AD_NETWORK_2}) {
    ads_->adNetWork = other;
    LogCapture log(LogLevel::Error);
    AdsManager::Init();
    AdsManager::DestroyBanner();
    EXPECT_EQ(log.Lines().size(), 2u);
  }
}

}  // namespace
}  // namespace lurk
