/*
 * Drives a RemoteConfig against a loopback HTTP server and checks which values it answers before a
 * fetch, after activation and after a relaunch from the cache file. The fixture holds the reply
 * (body_, status_, hang_) and a fake clock (nowMs_); a test changes these fields and the next
 * request or clock reading picks them up. The usual order is to set the reply, build a config with
 * Make, call Fetch, then Activate, and compare values as text. Configs made in one test share one
 * scratch folder, so the cache written by the first feeds the next.
 */
#include "engine/platform/RemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "support/LoopbackServer.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackServer;

// The type of a default decides what a fetched value may be. The two times are floats, so 7.5 is
// taken for them, while the version is a whole number, so 3.5 is dropped. Whole floats read back
// without a decimal point: 30.0f answers "30".
RemoteConfig::Defaults GameDefaults() {
  return {
      {"timePlayToShowAds", 30.0f}, {"timePlayReduceToShowAds", 15.0f}, {"suggestUpdateVersion", 1909090100}};
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs that go on at the same time out of each other's
    // cache files. The folder is still emptied first, because a process id can come round again
    // after a run that never reached TearDown.
    folder_ = fs::temp_directory_path() / ("lurk_rc_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The reply is built from the fixture's fields at each request, so a test can change the body
    // between two fetches without registering a new handler.
    server_.Handle("/config", [this](const LoopbackServer::Request&) {
      LoopbackServer::Reply r;
      r.body = body_;
      r.status = status_;
      r.hang = hang_;
      return r;
    });
    // A fatal failure here makes the test framework skip the test body, so no test runs without
    // its server.
    ASSERT_TRUE(server_.Start());
  }
  void TearDown() override {
    // Members are destroyed in reverse order of declaration, so body_ would go before server_. The
    // server has to stop while the fields its handler reads still exist.
    server_.Stop();
    fs::remove_all(folder_);
  }

  // Ranges and defaults are both set before the caller sees the config, because the cache is
  // judged against them. Without ranges a value is limited only by its type, which is why -2.5 is
  // accepted in one test below. The clock captures this, so the config must not outlive the
  // fixture.
  std::unique_ptr<RemoteConfig> Make(const RemoteConfig::Ranges& ranges = {}) {
    RemoteConfig::Options o;
    o.folder = folder_.string();
    o.url = server_.Url("/config");
    o.timeoutSeconds = 2.0;
    o.clock = [this] { return nowMs_.load(); };
    auto rc = std::make_unique<RemoteConfig>(o);
    rc->SetRanges(ranges);
    rc->SetDefaults(GameDefaults());
    return rc;
  }
  // A missing cache file gives an empty string, so a search for an unwanted value then finds
  // nothing.
  std::string CacheText() const {
    std::ifstream in(folder_ / RemoteConfig::CacheFileName);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path folder_;
  LoopbackServer server_;
  std::string body_ = "{}";
  int status_ = 200;
  bool hang_ = false;
  // Milliseconds. Tests move it by hand to age the cache or to leave the throttle window, so none
  // of them waits for real time to pass.
  std::atomic<std::int64_t> nowMs_{1'800'000'000'000};
};

// A fetched value goes through two stages: Fetch holds it back and Activate puts it in use. The
// second config never calls Activate, so its values can only come from the cache file.
TEST_F(RemoteConfigTest, GoodFetchIsUsedAfterActivationAndKeptForTheNextLaunch) {
  body_ = R"({"timePlayToShowAds": 40, "timePlayReduceToShowAds": 7.5, "suggestUpdateVersion": 1909090200})";
  {
    auto rcp = Make();
    RemoteConfig& rc = *rcp;
    EXPECT_EQ(rc.GetValue("timePlayToShowAds"), "30");
    const auto result = rc.Fetch(0);
    EXPECT_EQ(result.state, BackendTaskState::Completed);
    EXPECT_EQ(result.info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);
    EXPECT_EQ(result.info.fetchTimeMs, nowMs_.load());
    EXPECT_EQ(rc.GetValue("timePlayToShowAds"), "30") << "fetched values wait for activation";
    EXPECT_TRUE(rc.Activate());
    // Nothing new is waiting after the first activation, so the second call answers false and
    // changes nothing.
    EXPECT_FALSE(rc.Activate());
    EXPECT_EQ(rc.GetValue("timePlayToShowAds"), "40");
    EXPECT_EQ(rc.GetValue("timePlayReduceToShowAds"), "7.5");
    EXPECT_EQ(rc.GetValue("suggestUpdateVersion"), "1909090200");
    EXPECT_EQ(rc.GetValue("nope"), std::nullopt);
  }
  // Next launch, server down: the last good fetch is in use.
  server_.Stop();
  auto againp = Make();
  RemoteConfig& again = *againp;
  EXPECT_EQ(again.GetValue("timePlayReduceToShowAds"), "7.5");
  // The failed fetch is reported, but it must not push the cached 40 back to the default 30.
  EXPECT_EQ(again.Fetch(0).info.lastFetchStatus, RemoteConfigLastFetchStatus::Failure);
  EXPECT_EQ(again.GetValue("timePlayToShowAds"), "40");
}

TEST_F(RemoteConfigTest, YoungValuesAnswerFromTheCacheWithoutAskingTheServer) {
  body_ = R"({"timePlayToShowAds": 41})";
  auto rcp = Make();
  RemoteConfig& rc = *rcp;
  ASSERT_EQ(rc.Fetch(12).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);
  const auto asked = server_.RequestCount();
  // The argument of Fetch is an age limit in hours. Eleven hours are 39,600,000 ms, just under the
  // twelve-hour limit of 43,200,000 ms, so the cache still answers, and answers Success as a real
  // fetch would. Only the request count tells the two apart.
  nowMs_ += 11 * 3'600'000LL;
  EXPECT_EQ(rc.Fetch(12).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);
  EXPECT_EQ(server_.RequestCount(), asked);
  EXPECT_EQ(rc.Fetch(0).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);  // debug: always asks
  EXPECT_EQ(server_.RequestCount(), asked + 1);
}

TEST_F(RemoteConfigTest, HostileValuesAreDroppedOneByOne) {
  struct Case {
    const char* body;
    const char* expectedTime;    // timePlayToShowAds after activation
    const char* expectedReduce;  // timePlayReduceToShowAds
    const char* expectedVersion;
  };
  // Each body is valid JSON with at least one entry to drop. Text and booleans are not turned into
  // numbers, -1e39 and 1e300 do not fit a float, and 99999999999 does not fit a 32-bit integer.
  // 12.0 has no fraction, so it counts as the whole number 12. An entry that is dropped or absent
  // leaves its default in use.
  const Case cases[] = {
      {R"({"timePlayToShowAds": "40", "timePlayReduceToShowAds": 5})", "30", "5", "1909090100"},
      {R"({"timePlayToShowAds": -1e39, "suggestUpdateVersion": 7})", "30", "15", "7"},
      {R"({"timePlayToShowAds": 1e300, "timePlayReduceToShowAds": -2.5})", "30", "-2.5", "1909090100"},
      {R"({"suggestUpdateVersion": 3.5, "timePlayToShowAds": 12})", "12", "15", "1909090100"},
      {R"({"suggestUpdateVersion": 99999999999, "timePlayToShowAds": true})", "30", "15", "1909090100"},
      {R"({"suggestUpdateVersion": {"a": 1}, "x\n[Backend] forged": 1, "timePlayReduceToShowAds": null})",
       "30", "15", "1909090100"},
      {R"({"suggestUpdateVersion": 12.0, "timePlayToShowAds": [1]})", "30", "15", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    body_ = c.body;
    // Without this, the next config would start from the values the previous case cached: the 5 of
    // the first case would show up where the second expects the default 15.
    fs::remove(folder_ / RemoteConfig::CacheFileName);
    auto rcp = Make();
    RemoteConfig& rc = *rcp;
    LogCapture log;
    ASSERT_EQ(rc.Fetch(0).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);
    rc.Activate();
    EXPECT_EQ(rc.GetValue("timePlayToShowAds"), c.expectedTime);
    EXPECT_EQ(rc.GetValue("timePlayReduceToShowAds"), c.expectedReduce);
    EXPECT_EQ(rc.GetValue("suggestUpdateVersion"), c.expectedVersion);
    EXPECT_GE(log.Count("dropped"), 1);
    // One case carries a key with a line break in it. Logged as it stands, it would look like a
    // separate log line.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  }
}

// A bad value costs only its own entry, but a body that is no complete JSON object, holds a number
// too big to represent, or is too long is refused whole.
TEST_F(RemoteConfigTest, RefusedBodiesKeepTheValuesInUse) {
  body_ = R"({"timePlayToShowAds": 50})";
  auto rcp = Make();
  RemoteConfig& rc = *rcp;
  ASSERT_EQ(rc.Fetch(0).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);
  rc.Activate();
  // This is well-formed JSON with an acceptable value, so its length is the only reason left to
  // refuse it: the filler alone is 70 * 1024 = 71,680 bytes.
  const std::string huge = "{\"timePlayToShowAds\": 60, \"pad\": \"" + std::string(70 * 1024, 'x') + "\"}";
  for (const std::string& bad :
       {std::string("garbage"), std::string("[1,2,3]"), std::string(""),
        std::string("{\"timePlayToShowAds\": 60"), std::string("{\"timePlayToShowAds\": 1e999}"), huge}) {
    SCOPED_TRACE(bad.substr(0, 40));
    body_ = bad;
    const auto result = rc.Fetch(0);
    EXPECT_EQ(result.info.lastFetchStatus, RemoteConfigLastFetchStatus::Failure);
    EXPECT_EQ(result.info.lastFetchFailureReason, RemoteConfigFetchFailureReason::Error);
    EXPECT_FALSE(result.error.empty());
    // A failed fetch leaves nothing waiting, so activating afterwards cannot bring in part of a
    // refused body.
    EXPECT_FALSE(rc.Activate());
    EXPECT_EQ(rc.GetValue("timePlayToShowAds"), "50");
    nowMs_ += 3'600'000;  // stay clear of the throttle
  }
  // The body is acceptable here, so the status alone has to make the fetch fail.
  body_ = "{}";
  status_ = 500;
  EXPECT_EQ(rc.Fetch(0).info.lastFetchStatus, RemoteConfigLastFetchStatus::Failure);
}

TEST_F(RemoteConfigTest, SixthFetchWithinAnHourIsThrottledUntilTheFirstIsAnHourOld) {
  auto rcp = Make();
  RemoteConfig& rc = *rcp;
  const std::int64_t start = nowMs_;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rc.Fetch(0).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success) << i;
    nowMs_ += 60'000;
  }
  // The five fetches ran at minutes 0 to 4 and the clock now stands at minute 5. The window counts
  // from the oldest of them, so the throttle ends at start + 3,600,000 ms, 55 minutes from now.
  const auto throttled = rc.Fetch(0);
  EXPECT_EQ(throttled.info.lastFetchStatus, RemoteConfigLastFetchStatus::Failure);
  EXPECT_EQ(throttled.info.lastFetchFailureReason, RemoteConfigFetchFailureReason::Throttled);
  EXPECT_EQ(throttled.info.throttledEndTimeMs, start + 3'600'000);
  EXPECT_EQ(server_.RequestCount(), 5u);
  // The end time itself is already free: the oldest fetch stops counting when it is exactly an
  // hour old.
  nowMs_ = start + 3'600'000;
  EXPECT_EQ(rc.Fetch(0).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);
}

TEST_F(RemoteConfigTest, ValuesOutsideTheirRangeReachNeitherTheValuesInUseNorTheCache) {
  const RemoteConfig::Ranges ranges = {{"timePlayToShowAds", {10, 3600}},
                                       {"timePlayReduceToShowAds", {0, 3600}},
                                       {"suggestUpdateVersion", {0, 2112312359}}};
  struct Case {
    const char* body;
    const char* time;  // timePlayToShowAds in use after activation, and after a relaunch from the cache
    const char* reduce;
    const char* version;
  };
  // Entries are judged one by one: in the last case 45 is kept while 3600.5 is dropped. 3.4e+38
  // fits a float, so there the range does the refusing and not the type.
  const Case cases[] = {
      {R"({"timePlayToShowAds": -5})", "30", "15", "1909090100"},
      {R"({"timePlayToShowAds": 2147483647, "suggestUpdateVersion": 2147483647})", "30", "15", "1909090100"},
      {R"({"timePlayReduceToShowAds": 3.4e+38, "timePlayToShowAds": 9})", "30", "15", "1909090100"},
      {R"({"timePlayReduceToShowAds": -0.5, "suggestUpdateVersion": -1})", "30", "15", "1909090100"},
      // Both ends of every range are allowed.
      {R"({"timePlayToShowAds": 10, "timePlayReduceToShowAds": 0, "suggestUpdateVersion": 2112312359})", "10",
       "0", "2112312359"},
      {R"({"timePlayToShowAds": 3600, "timePlayReduceToShowAds": 3600, "suggestUpdateVersion": 0})", "3600",
       "3600", "0"},
      {R"({"timePlayToShowAds": 45, "timePlayReduceToShowAds": 3600.5})", "45", "15", "1909090100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    body_ = c.body;
    fs::remove(folder_ / RemoteConfig::CacheFileName);
    {
      auto rc = Make(ranges);
      ASSERT_EQ(rc->Fetch(0).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);
      rc->Activate();
      EXPECT_EQ(rc->GetValue("timePlayToShowAds"), c.time);
      EXPECT_EQ(rc->GetValue("timePlayReduceToShowAds"), c.reduce);
      EXPECT_EQ(rc->GetValue("suggestUpdateVersion"), c.version);
    }
    // Both texts occur only in refused values. "-0.5" does not contain "-5", and neither does the
    // fetch time, so a hit means that a refused value was written.
    EXPECT_EQ(CacheText().find("2147483647"), std::string::npos) << CacheText();
    EXPECT_EQ(CacheText().find("-5"), std::string::npos) << CacheText();
    // A cache written before the ranges existed is checked again when it is read.
    auto relaunch = Make(ranges);
    EXPECT_EQ(relaunch->GetValue("timePlayToShowAds"), c.time);
    EXPECT_EQ(relaunch->GetValue("timePlayReduceToShowAds"), c.reduce);
    EXPECT_EQ(relaunch->GetValue("suggestUpdateVersion"), c.version);
  }
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Make reads it.
  std::ofstream(folder_ / RemoteConfig::CacheFileName)
      << R"({"fetchTimeMs": 1800000000000, "values": {"timePlayToShowAds": -5, "suggestUpdateVersion": 12}})";
  auto old = Make(ranges);
  EXPECT_EQ(old->GetValue("timePlayToShowAds"), "30");
  EXPECT_EQ(old->GetValue("suggestUpdateVersion"), "12");
}

TEST_F(RemoteConfigTest, AFetchTimeInTheFutureCountsAsStale) {
  body_ = R"({"timePlayToShowAds": 41})";
  struct Case {
    const char* what;
    std::int64_t stampFromNowMs;  // the cached fetch time, relative to now at the next fetch
    bool asks;
  };
  // A stamp ahead of the clock gives a negative age. Compared plainly with the limit of 12 hours
  // it would look young, and the cache would then hold until the clock caught up, a year in the
  // last case.
  const Case cases[] = {
      {"an hour old", -3'600'000, false},
      {"just now", 0, false},
      {"a second ahead", 1'000, true},
      {"a year ahead (clock set back)", 365LL * 24 * 3'600'000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The format string doubles each brace that belongs to the JSON; the single pair takes the
    // fetch time. Opening the file this way empties it, so nothing a previous case fetched
    // remains.
    std::ofstream(folder_ / RemoteConfig::CacheFileName) << fmt::format(
        R"({{"fetchTimeMs": {}, "values": {{"timePlayToShowAds": 40}}}})", nowMs_ + c.stampFromNowMs);
    auto rc = Make();
    const auto asked = server_.RequestCount();
    EXPECT_EQ(rc->Fetch(12).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);
    EXPECT_EQ(server_.RequestCount(), asked + (c.asks ? 1u : 0u));
  }
  // Values fetched now and then a clock set back by a day: the next fetch goes to the server.
  auto rc = Make();
  ASSERT_EQ(rc->Fetch(0).info.lastFetchStatus, RemoteConfigLastFetchStatus::Success);
  // The same rule for a stamp the config made itself: after this step its age is minus 24 hours.
  nowMs_ -= 24 * 3'600'000LL;
  const auto asked = server_.RequestCount();
  rc->Fetch(12);
  EXPECT_EQ(server_.RequestCount(), asked + 1);
}

// With no URL the fetch fails at once and the defaults stay in use. With a silent server only the
// timeout ends the wait, so it is cut to 0.3 seconds to keep the test short.
TEST_F(RemoteConfigTest, NoServerOrASilentOneFailsWithAnError) {
  RemoteConfig::Options o;
  o.folder = folder_.string();
  RemoteConfig none(o);
  none.SetDefaults(GameDefaults());
  const auto result = none.Fetch(12);
  EXPECT_EQ(result.info.lastFetchFailureReason, RemoteConfigFetchFailureReason::Error);
  EXPECT_EQ(none.GetValue("suggestUpdateVersion"), "1909090100");

  hang_ = true;
  RemoteConfig::Options slow;
  slow.url = server_.Url("/config");
  slow.timeoutSeconds = 0.3;
  RemoteConfig rc(slow);
  rc.SetDefaults(GameDefaults());
  EXPECT_EQ(rc.Fetch(0).info.lastFetchFailureReason, RemoteConfigFetchFailureReason::Error);
}

}  // namespace
}  // namespace lurk
