#include "game/ads/AdNetworkHelper.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "game/core/GameStateManager.h"
#include "support/FakeServices.h"

namespace lurk {
namespace {

using testing::FakeNotices;
using testing::FakeProfile;

// A network binding for tests: counts the loads the adapter asks for.
class TestNetwork : public AdsBase<TestNetwork> {
 public:
  int rewardLoads = 0;
  int interLoads = 0;
  void RewardInit() override {}
  void RewardLoad() override { ++rewardLoads; }
  void RewardOnReady() override {}
  void InterInit() override {}
  void InterLoad() override { ++interLoads; }
  void InterOnReady() override {}
  void InitBanner() override {}
  void LoadBanner() override {}
};

class AdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceNotices::Install(notices_);
    ServiceProfile::Install(&profile_);
    GameObject* go = world_.scene().CreateGameObject("Ads");
    go->AddComponent<AdsManager>()->adNetWork = AdMobile::AD_NETWORK_1;
    helper_ = go->AddComponent<AdNetworkHelper>();
    net_ = go->AddComponent<TestNetwork>();
    TestNetwork::RewardCountTry = 0;
    TestNetwork::InterCountTry = 0;
    AdNetworkHelper::RewardIsReady = false;
    AdNetworkHelper::InterIsReady = false;
    world_.Step();
    AdsManager::OnStateChanged.Add(AdsManager::StateChangedList::Callback(
        this, [this](AdType t, AdEvent e, const std::string&, const std::string&) {
          statuses_.push_back({t, e});
        }));
  }
  void TearDown() override {
    ServiceProfile::Install(nullptr);
    ServiceNotices::Install(nullptr);
  }

  World world_;
  AdNetworkHelper* helper_ = nullptr;
  TestNetwork* net_ = nullptr;
  FakeProfile profile_;
  std::shared_ptr<FakeNotices> notices_ = std::make_shared<FakeNotices>();
  std::vector<std::pair<AdType, AdEvent>> statuses_;
};

TEST_F(AdNetworkTest, ShowWaitsForReadinessInQuarterSecondsThenFails) {
  std::vector<AdEvent> answers;
  AdNetworkHelper::ShowRewarded([&](AdEvent e) { answers.push_back(e); }, "MoreCoinInMain", "Coin_150", 1.0f);
  EXPECT_TRUE(answers.empty());
  world_.StepSeconds(0.9f);
  EXPECT_TRUE(answers.empty()) << "four polls of 0.25 s";
  world_.StepSeconds(0.2f);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], AdEvent::Fail);

  answers.clear();
  AdNetworkHelper::ShowInterstitial([&](AdEvent e) { answers.push_back(e); }, "Result", "nextOnResult", 0.0f);
  EXPECT_EQ(answers, std::vector<AdEvent>{AdEvent::Fail}) << "no wait: answered at once";
}

TEST_F(AdNetworkTest, LoadFailuresRetryThreeTimesThenStop) {
  LogCapture log(LogLevel::Error);
  int answered = 0;
  for (int round = 0; round < 4; ++round) {
    net_->onRewardShowSuccess = [&](AdEvent e) {
      EXPECT_EQ(e, AdEvent::Fail);
      ++answered;
    };
    net_->RewardOnLoadFailed("no fill", std::string("err"));
    EXPECT_EQ(net_->onRewardShowSuccess, nullptr) << "the caller is forgotten";
    world_.StepSeconds(3.1f);
  }
  EXPECT_EQ(answered, 4);
  EXPECT_EQ(net_->rewardLoads, 3) << "the fourth failure schedules nothing";
  EXPECT_EQ(TestNetwork::RewardCountTry, 3);
  EXPECT_TRUE(log.Contains(
      "[ADS] RewardOnLoadFailed no fill rewardIsReady: False err re-trying in 3 seconds count 0/3"));
  EXPECT_EQ(log.Count("re-trying"), 3);

  // Without an object the reload is scheduled quietly.
  TestNetwork::RewardCountTry = 0;
  log.Clear();
  net_->RewardOnLoadFailed("no fill", std::nullopt);
  world_.StepSeconds(2.9f);
  EXPECT_EQ(net_->rewardLoads, 3) << "not before 3 s";
  world_.StepSeconds(0.2f);
  EXPECT_EQ(net_->rewardLoads, 4);
  EXPECT_FALSE(log.Contains("re-trying"));
  EXPECT_EQ(statuses_.back(), std::make_pair(AdType::VideoReward, AdEvent::Fail));
}

TEST_F(AdNetworkTest, RewardSuccessFromTheNetworkThreadIsAnsweredOnTheMainThread) {
  std::vector<std::pair<AdEvent, std::thread::id>> answers;
  net_->RewardShow(
      [&](AdEvent e) {
        answers.push_back({e, std::this_thread::get_id()});
      },
      "ScaleCoinGameOver", "coin_x_3");
  EXPECT_TRUE(GameStateManager::isBusy);
  EXPECT_EQ(world_.time().timeScale, 0.0f);
  EXPECT_TRUE(notices_->MusicPaused());

  std::thread network([this] { net_->RewardOnShowSuscess(std::string("reward")); });
  network.join();
  EXPECT_EQ(statuses_.back(), std::make_pair(AdType::VideoReward, AdEvent::Success)) << "reported at once";
  EXPECT_EQ(AdsManager::TotalSuccess, 1);
  EXPECT_TRUE(answers.empty()) << "the answer waits for the main thread";
  world_.Step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, AdEvent::Success);
  EXPECT_EQ(answers[0].second, std::this_thread::get_id());
  EXPECT_EQ(world_.time().timeScale, 0.0f) << "paused until the ad closes";
  net_->RewardOnClose();
  EXPECT_EQ(world_.time().timeScale, 1.0f);
  EXPECT_FALSE(notices_->MusicPaused());
  EXPECT_EQ(net_->rewardEvent, AdEvent::Load);
  EXPECT_EQ(net_->rewardLoads, 1);
  world_.Step();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdNetworkTest, InterstitialCycle) {
  std::vector<AdEvent> answers;
  net_->InterShow([&](AdEvent e) { answers.push_back(e); }, "Result", "nextOnResult");
  EXPECT_EQ(statuses_.back(), std::make_pair(AdType::Interstitial, AdEvent::Show));
  net_->InterOnShowSuscess();
  EXPECT_EQ(answers, std::vector<AdEvent>{AdEvent::Success}) << "answered directly";
  net_->InterOnClose();
  EXPECT_EQ(statuses_.back(), std::make_pair(AdType::Interstitial, AdEvent::Close));
  EXPECT_FALSE(GameStateManager::isBusy);
  EXPECT_EQ(net_->interLoads, 1);
  EXPECT_EQ(world_.time().timeScale, 1.0f);

  net_->InterShow([&](AdEvent e) { answers.push_back(e); }, "Result", "nextOnResult");
  net_->InterOnShowFailed(std::nullopt);
  EXPECT_EQ(answers.back(), AdEvent::Fail);
  EXPECT_EQ(net_->interLoads, 2);
  EXPECT_EQ(world_.time().timeScale, 1.0f);

  helper_->OnBannerAdLoadedEvent();
  EXPECT_TRUE(helper_->bannerIsLoaded);
  EXPECT_EQ(statuses_.back(), std::make_pair(AdType::Banner, AdEvent::Success));
}

TEST_F(AdNetworkTest, WithoutTheAdapterShowsFail) {
  world_.scene().Destroy(helper_);
  world_.Step();
  LogCapture log;
  AdNetworkHelper::Init(false);
  std::vector<AdEvent> answers;
  AdNetworkHelper::ShowRewarded([&](AdEvent e) { answers.push_back(e); }, "p", "i", 1.0f);
  AdNetworkHelper::ShowInterstitialDoNotWait([&](AdEvent e) { answers.push_back(e); }, "p", "i");
  EXPECT_EQ(answers, (std::vector<AdEvent>{AdEvent::Fail, AdEvent::Fail}));
  EXPECT_EQ(log.Count("[ADNET] instance NULL"), 2);
}

}  // namespace
}  // namespace lurk
