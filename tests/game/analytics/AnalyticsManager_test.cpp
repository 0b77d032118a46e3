#include "game/analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/BackendHelper.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "support/FakeServices.h"

namespace lurk {
namespace {

using testing::FakeNotices;
using testing::FakeProfile;

// Analytics without a cloud service: the engine's analytics line (debug level) shows each event
// exactly as it would reach the backends.
class AnalyticsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Main().DeleteAll();
    ServiceNotices::Install(notices_);
    ServiceProfile::Install(&profile_);
    AdsManager::OnStateChanged.Clear();
    GameStateManager::OnStateChanged.Clear();
    world_.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    world_.scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>();
    world_.scene().CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    world_.Step();
  }
  void TearDown() override {
    ServiceProfile::Install(nullptr);
    ServiceNotices::Install(nullptr);
    Settings::Main().DeleteAll();
  }

  // Event names sent since the last call, in order.
  std::vector<std::string> Sent() {
    std::vector<std::string> names;
    for (const auto& line : log_.Lines()) {
      if (line.text.rfind("[Analytics] ", 0) == 0) names.push_back(line.text.substr(12));
    }
    log_.Clear();
    return names;
  }

  World world_;
  FakeProfile profile_;
  std::shared_ptr<FakeNotices> notices_ = std::make_shared<FakeNotices>();
  LogCapture log_;
};

TEST_F(AnalyticsManagerTest, NameNormalisation) {
  const std::pair<std::string, std::string> cases[] = {
      {"Rate_Offer", "rate_offer"},
      {"DoFetchRemoteData_Completed", "dofetchremotedata_completed"},
      {"LevelUp", "level_up"},
      {"User_New", "user_new"},
      {"Interstitial_show", "interstitial_show"},
      {"ABTest", "a_b_test"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(AnalyticsManager::NormalizeEventName(in), out) << in;
  // Cut to 32 characters before the upper-case rule: 32 letters, 31 marks.
  const std::string cut = AnalyticsManager::NormalizeEventName("WinStage" + std::string(32, 'x'));
  EXPECT_EQ(cut, "win_stage" + std::string(24, 'x'));
  EXPECT_EQ(AnalyticsManager::NormalizeEventName("use_item_" + std::string(40, 'm')).size(), 32u);
}

TEST_F(AnalyticsManagerTest, StageStartsLossesAndWins) {
  GameStateManager::Init();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"using_skin_skin_red", "using_weapon_knife", "start_stage_1"}));
  GameStateManager::GameOver();
  EXPECT_EQ(Sent(), std::vector<std::string>{"lose_stage_1"});
  GameStateManager::Restart();
  GameStateManager::Init();
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"using_skin_skin_red", "using_weapon_knife", "restart_stage_1"}));

  profile_.stageIndex = 4;
  GameStateManager::Complete();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"win_stage_1_first_win\n{\"level\": [4]}", "win_stage_1"}));
  EXPECT_EQ(Settings::Main().GetInt("win_stage_1"), 1);
  GameStateManager::Init();
  Sent();
  GameStateManager::Complete();
  EXPECT_EQ(Sent(), std::vector<std::string>{"win_stage_1"}) << "the first-win event comes once";
  EXPECT_EQ(Settings::Main().GetInt("win_stage_1"), 2);
}

TEST_F(AnalyticsManagerTest, InterfaceEventsOfTheBus) {
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.PostEvent(EventID::OnUISkinBuy, Payload(std::string("skin_blue")));
  bus.PostEvent(EventID::OnUIWeaponBuy, Payload(std::string("katana")));
  bus.PostEvent(EventID::OnUICleanClick);
  bus.PostEvent(EventID::OnUIVentClick);
  bus.PostEvent(EventID::OnUILightOffClick);
  bus.PostEvent(EventID::OnUIMapClick);
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"buy_skin_skin_blue", "buy_weapon_katana", "use_item_clean_dead_body",
                                      "use_item_teleport", "use_item_light_off", "use_item_map"}));
}

TEST_F(AnalyticsManagerTest, AdStatusesBecomeShowAndViewedEvents) {
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::Show, "MoreCoinInMain", "Coin_150");
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::Click, "MoreCoinInMain", "Coin_150");
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::Success, "MoreCoinInMain", "Coin_150");
  AdsManager::SetStatus(AdType::Banner, AdEvent::Success, "", "");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"videoreward_show\n{\"source\": [MoreCoinInMain_Coin_150]}",
                                              "videoreward_viewed\n{\"source\": [MoreCoinInMain_Coin_150]}",
                                              "banner_viewed\n{\"source\": [Unknow_Unknow]}"}));
  EXPECT_EQ(profile_.summary.totalAdRewarded, 1);
  EXPECT_EQ(profile_.summary.totalAdBanner, 1);
  EXPECT_EQ(profile_.summary.totalAdInterstitial, 0);
}

TEST_F(AnalyticsManagerTest, MoneyAndPurchases) {
  AnalyticsManager::LogEarnMoney(0, "Result", "", 50);
  AnalyticsManager::LogSpendMoney(1, "", "skin", 3);
  AnalyticsManager::LogEarnMoney(7, "Result", "x", 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"earn_gold\n{\"source\": [Result_Unknow],\"amount\": [50]}",
                                              "spend_crystal\n{\"source\": [Unknow_skin],\"amount\": [3]}"}));
  AnalyticsManager::LogInApp("remove_ads", 1, "");
  AnalyticsManager::LogInApp("remove_ads", 2, "");
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].substr(0, sent[0].find('\n')), "in_app_succeeded");
  EXPECT_EQ(sent[1].substr(0, sent[1].find('\n')), "in_app_remove_ads");
  EXPECT_NE(sent[1].find("\"total_purchased\": [1]"), std::string::npos) << "counted before sending";
}

}  // namespace
}  // namespace lurk
