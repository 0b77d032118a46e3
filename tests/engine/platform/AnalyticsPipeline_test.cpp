#include "engine/platform/AnalyticsPipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"
#include "support/LoopbackServer.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing::LoopbackServer;

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AnalyticsPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lurk_ap_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    server_.Handle("/batch", [this](const LoopbackServer::Request&) {
      LoopbackServer::Reply r;
      r.status = failuresLeft_-- > 0 ? failStatus_ : 200;
      r.body = R"({"status":1})";
      return r;
    });
    ASSERT_TRUE(server_.Start());
  }
  void TearDown() override {
    server_.Stop();
    fs::remove_all(folder_);
  }

  AnalyticsPipeline::Options Options(const std::string& url) {
    AnalyticsPipeline::Options o;
    o.folder = folder_.string();
    o.collectorUrl = url;
    o.apiKey = "phc_secret_key";
    o.flushIntervalSeconds = 0.05;
    o.retryBaseSeconds = 0.05;
    o.retryMaxSeconds = 0.2;
    o.requestTimeoutSeconds = 2.0;
    return o;
  }

  // Every event the collector received, in order.
  std::vector<json> Received() {
    std::vector<json> events;
    for (const auto& req : server_.Requests()) {
      const json body = json::parse(req.body, nullptr, false);
      if (body.is_discarded() || !body.contains("batch")) continue;
      for (const auto& e : body["batch"]) events.push_back(e);
    }
    return events;
  }

  // A URL on which nothing listens.
  std::string DeadUrl() {
    LoopbackServer gone;
    EXPECT_TRUE(gone.Start());
    const std::string url = gone.Url();
    gone.Stop();
    return url;
  }

  fs::path folder_;
  LoopbackServer server_;
  std::atomic<int> failuresLeft_{0};
  int failStatus_ = 503;
};

TEST_F(AnalyticsPipelineTest, EventsReachTheCollectorInBatchesAndTheLocalFile) {
  AnalyticsPipeline pipeline(Options(server_.Url()));
  pipeline.SetUserProperty("Type", "New");
  pipeline.Start();
  for (int i = 0; i < 120; ++i) {
    pipeline.LogEvent("use_item_map",
                      {{"level", std::int32_t{i}}, {"ratio", 0.5f}, {"source", std::string("a_b")}});
  }
  ASSERT_TRUE(LoopbackServer::WaitUntil([&] { return pipeline.GetStats().sent == 120; }));
  pipeline.Stop();

  const auto requests = server_.Requests();
  ASSERT_GE(requests.size(), 3u) << "120 events go in batches of at most 50";
  for (const auto& req : requests) {
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, "/batch");
    EXPECT_EQ(req.contentType, "application/json");
    const json body = json::parse(req.body);
    EXPECT_EQ(body["api_key"], "phc_secret_key");
    EXPECT_LE(body["batch"].size(), 50u);
  }
  const auto events = Received();
  ASSERT_EQ(events.size(), 120u);
  for (int i = 0; i < 120; ++i) {
    const json& e = events[static_cast<std::size_t>(i)];
    EXPECT_EQ(e["event"], "use_item_map");
    EXPECT_EQ(e["properties"]["level"], i) << "events keep their order";
    EXPECT_FLOAT_EQ(e["properties"]["ratio"].get<float>(), 0.5f);
    EXPECT_EQ(e["properties"]["source"], "a_b");
    EXPECT_EQ(e["properties"]["$set"]["Type"], "New");
    EXPECT_EQ(e["distinct_id"], pipeline.InstallId());
    EXPECT_EQ(e["timestamp"].get<std::string>().size(), 24u);  // 2026-12-23T10:00:00.000Z
  }

  const auto lines = ReadLines(folder_ / "events.jsonl");
  ASSERT_EQ(lines.size(), 120u);
  const json first = json::parse(lines.front());
  EXPECT_EQ(first["name"], "use_item_map");
  EXPECT_EQ(first["params"]["level"], 0);
  EXPECT_EQ(first["install_id"], pipeline.InstallId());
  EXPECT_EQ(first["session"], pipeline.SessionId());
  EXPECT_EQ(first["user"]["Type"], "New");
  EXPECT_TRUE(first.contains("time"));
}

TEST_F(AnalyticsPipelineTest, OfflineQueueSurvivesARestartAndIsSentLater) {
  std::string installId;
  {
    LogCapture log;
    AnalyticsPipeline offline(Options(DeadUrl()));
    offline.Start();
    for (int i = 0; i < 3; ++i) offline.LogEvent("lose_stage_" + std::to_string(i), {});
    ASSERT_TRUE(LoopbackServer::WaitUntil([&] { return offline.GetStats().failures >= 1; }));
    offline.Stop();
    installId = offline.InstallId();
    EXPECT_EQ(offline.GetStats().sent, 0u);
    EXPECT_FALSE(log.Contains("phc_secret_key")) << "the api key is never logged";
  }
  const auto saved = ReadLines(folder_ / AnalyticsPipeline::QueueFileName);
  ASSERT_EQ(saved.size(), 3u);
  for (const auto& line : saved) EXPECT_EQ(line.find("phc_secret_key"), std::string::npos);

  AnalyticsPipeline online(Options(server_.Url()));
  online.Start();
  online.LogEvent("start_stage_1", {});
  ASSERT_TRUE(LoopbackServer::WaitUntil([&] { return online.GetStats().sent == 4; }));
  online.Stop();
  EXPECT_EQ(online.InstallId(), installId) << "the install id is kept between launches";
  const auto events = Received();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["event"], "lose_stage_0");
  EXPECT_EQ(events[2]["event"], "lose_stage_2");
  EXPECT_EQ(events[3]["event"], "start_stage_1");
  EXPECT_TRUE(ReadLines(folder_ / AnalyticsPipeline::QueueFileName).empty());
}

TEST_F(AnalyticsPipelineTest, FullQueueDropsTheOldestAndSaysHowMany) {
  LogCapture log;
  auto o = Options(DeadUrl());
  o.queueMaxEvents = 10;
  o.retryBaseSeconds = 60;  // one failed attempt, then quiet
  AnalyticsPipeline pipeline(o);
  pipeline.Start();
  for (int i = 0; i < 25; ++i) pipeline.LogEvent("e" + std::to_string(i), {});
  pipeline.Stop();
  EXPECT_EQ(pipeline.GetStats().dropped, 15u);
  EXPECT_EQ(pipeline.GetStats().stored, 25u) << "the local file keeps everything";
  EXPECT_TRUE(log.Contains("dropped"));
  const auto saved = ReadLines(folder_ / AnalyticsPipeline::QueueFileName);
  ASSERT_EQ(saved.size(), 10u);
  EXPECT_EQ(json::parse(saved.front())["event"], "e15");
  EXPECT_EQ(json::parse(saved.back())["event"], "e24");
}

TEST_F(AnalyticsPipelineTest, ServerErrorsAreRetriedAndRefusedBatchesDropped) {
  {
    failuresLeft_ = 2;
    failStatus_ = 503;
    AnalyticsPipeline pipeline(Options(server_.Url()));
    pipeline.Start();
    pipeline.LogEvent("rate_offer", {});
    ASSERT_TRUE(LoopbackServer::WaitUntil([&] { return pipeline.GetStats().sent == 1; }));
    EXPECT_EQ(pipeline.GetStats().failures, 2u);
    pipeline.Stop();
  }
  {
    LogCapture log;
    failuresLeft_ = 1;
    failStatus_ = 400;
    AnalyticsPipeline pipeline(Options(server_.Url()));
    pipeline.Start();
    pipeline.LogEvent("rate_close", {});
    ASSERT_TRUE(LoopbackServer::WaitUntil([&] { return pipeline.GetStats().dropped == 1; }));
    pipeline.LogEvent("rate_high", {});
    ASSERT_TRUE(LoopbackServer::WaitUntil([&] { return pipeline.GetStats().sent == 1; }));
    pipeline.Stop();
    EXPECT_TRUE(log.Contains("refused a batch of 1 events (HTTP 400)"));
  }
}

TEST_F(AnalyticsPipelineTest, LocalFileRotatesKeepingTwoFiles) {
  auto o = Options("");
  o.rotateBytes = 2000;
  AnalyticsPipeline pipeline(o);
  pipeline.Start();
  for (int i = 0; i < 200; ++i) pipeline.LogEvent("buy_skin_" + std::to_string(i), {{"n", std::int64_t{i}}});
  pipeline.Stop();
  EXPECT_FALSE(pipeline.Uploading());
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_FALSE(fs::exists(folder_ / AnalyticsPipeline::QueueFileName));
  ASSERT_TRUE(fs::exists(folder_ / "events.1.jsonl"));
  EXPECT_LE(fs::file_size(folder_ / "events.jsonl"), 2000u);
  EXPECT_LE(fs::file_size(folder_ / "events.1.jsonl"), 2000u);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder_)) files += entry.path().extension() == ".jsonl";
  EXPECT_EQ(files, 2u);
  const auto lines = ReadLines(folder_ / "events.jsonl");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(json::parse(lines.back())["name"], "buy_skin_199");
}

}  // namespace
}  // namespace lurk
