#include "game/analytics/BackendHelper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include <fmt/format.h>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/CloudBackend.h"
#include "engine/platform/Reachability.h"
#include "game/analytics/RemoteSettingRanges.h"
#include "game/data/GameConfig.h"
#include "support/FakeServices.h"
#include "support/LoopbackServer.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing::FakeNotices;
using testing::FakeProfile;
using testing::LoopbackServer;

// A world with the analytics service talking to a loopback server, and the helper on an object.
class BackendHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lurk_bh_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    server_.Handle("/config", [this](const LoopbackServer::Request&) {
      LoopbackServer::Reply r;
      r.body = configBody_;
      r.hang = hang_;
      return r;
    });
    server_.Handle("/batch", [](const LoopbackServer::Request&) { return LoopbackServer::Reply{}; });
    ASSERT_TRUE(server_.Start());
    ServiceNotices::Install(notices_);
    ServiceProfile::Install(&profile_);
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  void TearDown() override {
    world_.reset();
    server_.Stop();
    ServiceProfile::Install(nullptr);
    ServiceNotices::Install(nullptr);
    Reachability::ClearOverride();
    fs::remove_all(folder_);
  }

  void MakeWorld(BackendSettings settings) {
    world_ = std::make_unique<World>();
    CloudBackend::Options o;
    o.dataFolder = folder_.string();
    o.settings = std::move(settings);
    o.fetchTimeoutSeconds = 2.0;
    o.pipeline.flushIntervalSeconds = 0.05;
    backend_ = world_->AddOwnedService(std::make_unique<CloudBackend>(std::move(o)));
    helper_ = world_->scene().CreateGameObject("BackendHelper")->AddComponent<BackendHelper>();
    BackendHelper::defaultRemoteConfig = defaults_;
    BackendHelper::remoteConfigRanges = ranges_;
    world_->Step();
  }
  BackendSettings Settings() {
    BackendSettings s;
    s.analyticsUrl = server_.Url();
    s.remoteConfigUrl = server_.Url("/config");
    return s;
  }

  // Runs a routine on the helper, stepping frames (with a little real time for the worker
  // thread) until it ends; answers every status it reported.
  std::vector<BackendStatus> Run(Routine (*make)(BackendHelper::StatusCallback, bool, float), bool initRemote,
                                 float timeOut) {
    return Drive([&](BackendHelper::StatusCallback cb) { return make(std::move(cb), initRemote, timeOut); });
  }
  std::vector<BackendStatus> Fetch(int hours, float timeOut) {
    return Drive([&](BackendHelper::StatusCallback cb) {
      return BackendHelper::DoFetchRemoteData(std::move(cb), hours, timeOut);
    });
  }
  template <typename Make>
  std::vector<BackendStatus> Drive(Make make) {
    auto answers = std::make_shared<std::vector<BackendStatus>>();
    auto mutex = std::make_shared<std::mutex>();
    bool finished = false;
    helper_->StartRoutine([](Routine inner, bool* done) -> Routine {
      co_await inner;
      *done = true;
    }(make([answers, mutex](BackendStatus s) {
                            std::lock_guard lock(*mutex);
                            answers->push_back(s);
                          }),
                                                        &finished));
    for (int frame = 0; frame < 20000 && !finished; ++frame) {
      world_->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(finished);
    std::lock_guard lock(*mutex);
    return *answers;
  }

  // What the game sets before the check: the world starts with neither.
  RemoteConfig::Defaults defaults_ = {
      {"timePlayToShowAds", 30.0f}, {"timePlayReduceToShowAds", 15.0f}, {"suggestUpdateVersion", 1909090100}};
  RemoteConfig::Ranges ranges_;
  fs::path folder_;
  LoopbackServer server_;
  std::string configBody_ = "{}";
  std::atomic<bool> hang_{false};
  std::shared_ptr<FakeNotices> notices_ = std::make_shared<FakeNotices>();
  FakeProfile profile_;
  std::unique_ptr<World> world_;
  CloudBackend* backend_ = nullptr;
  BackendHelper* helper_ = nullptr;
};

TEST_F(BackendHelperTest, CheckThenInitialiseThenAgain) {
  MakeWorld(Settings());
  LogCapture log;
  EXPECT_EQ(Run(&BackendHelper::DoCheckStatus, true, 60.0f),
            std::vector<BackendStatus>{BackendStatus::Initialized});
  EXPECT_EQ(BackendHelper::Status(), BackendStatus::Initialized);
  EXPECT_EQ(BackendHelper::DependencyStatus(), BackendDependencyStatus::Available);
  for (const char* line : {"[Backend] CheckDependencies: Available", "[Backend] Initialize Initialing",
                           "[Backend] Analytics Initialized", "[Backend] Messaging Initialized",
                           "[Backend] RemoteConfig Initialized", "[Backend] Status Initialized"}) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
  EXPECT_TRUE(backend_->AnalyticsCollectionEnabled());

  log.Clear();
  std::vector<BackendStatus> again;
  BackendHelper::InitializeBackend([&](BackendStatus s) { again.push_back(s); }, true);
  EXPECT_EQ(again, std::vector<BackendStatus>{BackendStatus::Initialized});
  EXPECT_TRUE(log.Contains("[Backend] Initialize again Initialized"));
  EXPECT_EQ(Run(&BackendHelper::DoCheckStatus, true, 5.0f),
            std::vector<BackendStatus>{BackendStatus::Initialized});
  EXPECT_TRUE(log.Contains("[Backend] DoCheckStatus: Initialized"));
}

TEST_F(BackendHelperTest, EmptyDefaultsAreReportedAndInitialisationStillEnds) {
  defaults_.clear();
  MakeWorld(Settings());
  LogCapture log(LogLevel::Error);
  Run(&BackendHelper::DoCheckStatus, true, 60.0f);
  EXPECT_TRUE(
      log.Contains("defaultRemoteConfig NULL or EMPTY! Please set defaultRemoteConfig befor call Init"));
  EXPECT_EQ(BackendHelper::Status(), BackendStatus::Initialized);
}

TEST_F(BackendHelperTest, BadEndpointFailsTheCheckWithAToastOnTheMainThread) {
  BackendSettings s = Settings();
  s.analyticsUrl = "ftp://collector.example/batch";
  MakeWorld(s);
  LogCapture log;
  Run(&BackendHelper::DoCheckStatus, true, 60.0f);
  EXPECT_EQ(BackendHelper::Status(), BackendStatus::Faulted);
  EXPECT_TRUE(log.Contains("[Backend] CheckDependencies: UnavailableEndpoint"));
  EXPECT_TRUE(log.Contains("[Backend] Initialize again Faulted"));
  world_->Step();
  const auto toasts = notices_->Toasts();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, "Could not resolve all Backend dependencies: UnavailableEndpoint");
  EXPECT_EQ(toasts[0].thread, std::this_thread::get_id());
  BackendHelper::LogEvent("rate_offer");
  EXPECT_EQ(backend_->pipeline().GetStats().logged, 0u) << "nothing goes out while unavailable";
}

TEST_F(BackendHelperTest, GoodFetchIsActivatedAndReadWithTheLookupRules) {
  configBody_ =
      R"({"timePlayToShowAds": 40.7, "timePlayReduceToShowAds": 7.5, "suggestUpdateVersion": 1909090200})";
  MakeWorld(Settings());
  Run(&BackendHelper::DoCheckStatus, true, 60.0f);
  LogCapture log;
  EXPECT_EQ(Fetch(12, 60.0f), std::vector<BackendStatus>{BackendStatus::Completed});
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("[Backend] DoFetchRemoteData Remote data loaded and ready (last fetch time "));
  EXPECT_TRUE(log.Contains(
      "[Backend] DoFetchRemoteData\nsuggestUpdateVersion: 1909090200\ntimePlayReduceToShowAds: 7.5"));
  EXPECT_EQ(BackendHelper::RemoteGetValueInt("timePlayToShowAds"), 40)
      << "an integer read drops the fraction";
  EXPECT_FLOAT_EQ(BackendHelper::RemoteGetValueFloat("timePlayReduceToShowAds"), 7.5f);
  EXPECT_EQ(BackendHelper::RemoteGetValueInt("suggestUpdateVersion"), 1909090200);
  EXPECT_EQ(BackendHelper::RemoteGetValueInt("nothing"), -9999);
  EXPECT_EQ(BackendHelper::RemoteGetValueFloat("nothing"), -9999.0f);
  EXPECT_EQ(BackendHelper::RemoteGetValueString("nothing"), "");
  EXPECT_FALSE(BackendHelper::RemoteGetValueArray("nothing").has_value());
  EXPECT_TRUE(log.Contains("suggestUpdateVersion 1909090200"));
}

TEST_F(BackendHelperTest, FloatLookupAcceptsOnlyPlainDecimals) {
  MakeWorld(Settings());
  const std::pair<const char*, float> cases[] = {{"1.5", 1.5f},     {"-1", -9999.0f},   {"1e3", -9999.0f},
                                                 {"1,5", -9999.0f}, {".5", 0.5f},       {"7", 7.0f},
                                                 {"", -9999.0f},    {"1.2.3", -9999.0f}};
  for (const auto& [text, expected] : cases) {
    backend_->remoteConfig().SetDefaults({{"value", std::string(text)}});
    EXPECT_EQ(BackendHelper::RemoteGetValueFloat("value"), expected) << text;
  }
}

TEST_F(BackendHelperTest, RemoteSettingsOutsideTheirRangeOrWithoutAValueKeepTheCurrentOnes) {
  ranges_ = RemoteSettingRanges();
  MakeWorld(Settings());
  Run(&BackendHelper::DoCheckStatus, true, 60.0f);
  struct Case {
    const char* body;
    float time, reduce;  // the configuration after the fetch is applied (it starts at the defaults)
    int version;
    std::vector<const char*> refused;  // the keys named in the refusals
  };
  // The service allows five fetches an hour: five cases in all, the last one below included.
  const Case cases[] = {
      {R"({"timePlayToShowAds": 60, "timePlayReduceToShowAds": 2.5, "suggestUpdateVersion": 1909090300})",
       60,
       2.5f,
       1909090300,
       {}},
      {R"({"timePlayToShowAds": -5, "timePlayReduceToShowAds": 2.5})",
       30,
       2.5f,
       1909090100,
       {"timePlayToShowAds"}},
      {R"({"timePlayToShowAds": 2147483647, "timePlayReduceToShowAds": 3.4e+38})",
       30,
       15,
       1909090100,
       {"timePlayToShowAds", "timePlayReduceToShowAds"}},
      {R"({"suggestUpdateVersion": 2147483647, "timePlayToShowAds": 45})",
       45,
       15,
       1909090100,
       {"suggestUpdateVersion"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    configBody_ = c.body;
    LogCapture log;
    ASSERT_EQ(Fetch(0, 60.0f), std::vector<BackendStatus>{BackendStatus::Completed});
    GameConfig config;
    ApplyRemoteSettings(config);
    EXPECT_EQ(config.timePlayToShowAds, c.time);
    EXPECT_EQ(config.timePlayReduceToShowAds, c.reduce);
    EXPECT_EQ(config.suggestUpdateVersion, c.version);
    EXPECT_EQ(log.Count("outside its range"), static_cast<int>(c.refused.size()));
    for (const char* key : c.refused)
      EXPECT_EQ(log.Count(fmt::format("\"{}\" is outside its range", key)), 1) << key << " is named once";
  }
  // "No value" answers (a key the service does not know, a text the float lookup refuses) keep
  // the current values instead of storing -9999.
  configBody_ = "{}";
  ASSERT_EQ(Fetch(0, 60.0f), std::vector<BackendStatus>{BackendStatus::Completed});
  backend_->remoteConfig().SetDefaults({{"timePlayReduceToShowAds", std::string("1e3")}});
  LogCapture log;
  GameConfig config;
  ApplyRemoteSettings(config);
  EXPECT_EQ(config.timePlayToShowAds, 30.0f);
  EXPECT_EQ(config.timePlayReduceToShowAds, 15.0f);
  EXPECT_EQ(config.suggestUpdateVersion, 1909090100);
  EXPECT_EQ(log.Count("has no usable value"), 3);
}

TEST_F(BackendHelperTest, SilentServerTimesOutAndIsAnsweredOnce) {
  hang_ = true;
  MakeWorld(Settings());
  Run(&BackendHelper::DoCheckStatus, true, 60.0f);
  LogCapture log;
  EXPECT_EQ(Fetch(0, 0.5f), std::vector<BackendStatus>{BackendStatus::TimeOut});
  EXPECT_TRUE(log.Contains("[Backend] DoFetchRemoteData TimeOut 0.5"));
  // The service gives up later on its own thread; that late answer is dropped.
  ASSERT_TRUE(LoopbackServer::WaitUntil([&] { return log.Contains("Fetch failed for unknown reason"); }));
}

TEST_F(BackendHelperTest, FetchOutcomes) {
  struct Case {
    const char* name;
    bool withUrl;
    bool online;
    std::string body;
    int fetchesBefore;
    BackendStatus expected;
    const char* line;
    bool anError;  // an ordinary start (offline, or a build without an address) logs no error
  };
  const Case cases[] = {
      {"no url", false, true, "{}", 0, BackendStatus::UnkownError, "no remote settings address", false},
      {"no network", true, false, "{}", 0, BackendStatus::Faulted, "no network", false},
      {"garbage", true, true, "<html>", 0, BackendStatus::UnkownError, "Fetch failed for unknown reason",
       true},
      {"throttled", true, true, "{}", 5, BackendStatus::TimeOut, "Fetch throttled until", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    configBody_ = c.body;
    BackendSettings s = Settings();
    if (!c.withUrl) s.remoteConfigUrl.clear();
    MakeWorld(s);
    Run(&BackendHelper::DoCheckStatus, true, 60.0f);
    for (int i = 0; i < c.fetchesBefore; ++i)
      ASSERT_EQ(Fetch(0, 60.0f), std::vector<BackendStatus>{BackendStatus::Completed});
    Reachability::SetOverride(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                       : NetworkReachability::NotReachable);
    LogCapture log;
    EXPECT_EQ(Fetch(0, 60.0f), std::vector<BackendStatus>{c.expected});
    EXPECT_TRUE(log.Contains(c.line));
    bool errors = false;
    for (const auto& line : log.Lines()) errors = errors || line.level >= LogLevel::Warning;
    EXPECT_EQ(errors, c.anError);
    EXPECT_EQ(BackendHelper::RemoteGetValueInt("suggestUpdateVersion"), 1909090100) << "defaults stay in use";
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  }
}

TEST_F(BackendHelperTest, EventsAreNormalisedAndSkippedInDebugMode) {
  MakeWorld(Settings());
  Run(&BackendHelper::DoCheckStatus, true, 60.0f);
  const AnalyticsParams params{{"Source", std::string("MoreCoinInMain")},
                               {"item", std::string("Coin_150")},
                               {"Amount", std::int32_t{150}},
                               {"ratio", 0.25f}};
  BackendHelper::LogEvent("Rate_Offer", &params);
  BackendHelper::LogEvent(std::string(40, 'E'));
  BackendHelper::LogEvent("");
  notices_->debugMode = true;
  BackendHelper::LogEvent("rate_close");
  notices_->debugMode = false;
  BackendHelper::SetUser("Type", AnalyticsValue{std::string("New")});
  BackendHelper::LogEvent("rate_high");
  ASSERT_TRUE(LoopbackServer::WaitUntil([&] { return backend_->pipeline().GetStats().sent == 3; }));

  std::vector<json> events;
  for (const auto& req : server_.Requests()) {
    if (req.path != "/batch") continue;
    const json body = json::parse(req.body);
    for (const auto& e : body["batch"]) events.push_back(e);
  }
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["event"], "rate_offer");
  EXPECT_EQ(events[0]["properties"]["source"], "more_coin_in_main");
  EXPECT_EQ(events[0]["properties"]["item"], "Coin_150");
  EXPECT_EQ(events[0]["properties"]["amount"], 150);
  EXPECT_FLOAT_EQ(events[0]["properties"]["ratio"].get<float>(), 0.25f);
  EXPECT_EQ(events[1]["event"], std::string(32, 'e'));
  EXPECT_EQ(events[2]["event"], "rate_high");
  EXPECT_EQ(events[2]["properties"]["$set"]["Type"], "New");
}

TEST(BackendHelperNames, SnakeCaseOfTextValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"MoreCoinInMain", "more_coin_in_main"},
      {"Coin_150", "Coin_150"},
      {"ABC", "a_b_c"},
      {"lower", "lower"},
      {"Two Words", "two words"},
      {"x9Y", "x9_y"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(BackendHelper::SnakeCaseValue(in), out) << in;
}

}  // namespace
}  // namespace lurk
