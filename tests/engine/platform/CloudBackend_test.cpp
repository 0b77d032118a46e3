#include "engine/platform/CloudBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "support/LoopbackServer.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

struct CheckAnswer {
  BackendTaskState state;
  BackendDependencyStatus status;
  std::thread::id thread;
};

CheckAnswer Check(CloudBackend& backend) {
  std::promise<CheckAnswer> answer;
  backend.CheckAndFixDependenciesAsync([&](BackendTaskState state, BackendDependencyStatus status) {
    answer.set_value({state, status, std::this_thread::get_id()});
  });
  return answer.get_future().get();
}

class CloudBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lurk_cb_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(CloudBackendTest, DependencyCheckAnswersOnTheWorkerThread) {
  struct Case {
    const char* name;
    const char* analyticsUrl;
    const char* remoteUrl;
    bool storageIsAFile;
    BackendDependencyStatus expected;
  };
  const Case cases[] = {
      {"nothing configured", "", "", false, BackendDependencyStatus::Available},
      {"both well formed", "https://collector.example:8443", "http://127.0.0.1:9/config", false,
       BackendDependencyStatus::Available},
      {"collector not http", "ftp://collector.example", "", false,
       BackendDependencyStatus::UnavailableEndpoint},
      {"settings with credentials", "", "http://user:pw@host/config", false,
       BackendDependencyStatus::UnavailableEndpoint},
      {"event folder blocked", "", "", true, BackendDependencyStatus::UnavailableStorage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "analytics");
    if (c.storageIsAFile) std::ofstream(folder_ / "analytics") << "not a folder";
    CloudBackend::Options o;
    o.dataFolder = folder_.string();
    o.settings.analyticsUrl = c.analyticsUrl;
    o.settings.remoteConfigUrl = c.remoteUrl;
    CloudBackend backend(o);
    const CheckAnswer answer = Check(backend);
    EXPECT_EQ(answer.state, BackendTaskState::Completed);
    EXPECT_EQ(answer.status, c.expected);
    EXPECT_NE(answer.thread, std::this_thread::get_id());
    fs::remove_all(folder_ / "analytics");
  }
}

TEST_F(CloudBackendTest, EventsWaitForCollectionToBeTurnedOn) {
  CloudBackend::Options o;
  o.dataFolder = folder_.string();
  CloudBackend backend(o);
  backend.LogEvent("dropped", {});
  EXPECT_EQ(backend.pipeline().GetStats().logged, 0u);
  backend.SetAnalyticsCollectionEnabled(true);
  backend.LogEvent("kept", {});
  backend.Shutdown();
  EXPECT_EQ(backend.pipeline().GetStats().stored, 1u);
  std::ifstream in(folder_ / "analytics" / "events.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find("\"name\":\"kept\""), std::string::npos);
}

TEST_F(CloudBackendTest, AQuitWaitsAtMostTwoSecondsForTheNetworkAndKeepsTheQueue) {
  struct Case {
    const char* what;
    bool upload;  // an analytics batch is in flight at the quit
    bool fetch;   // a remote-settings fetch is in flight at the quit
  };
  const Case cases[] = {{"an upload", true, false}, {"a fetch", false, true}, {"both", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_ / "analytics");
    testing::LoopbackServer server;  // accepts and never answers
    server.Handle("/batch", [](const testing::LoopbackServer::Request&) {
      testing::LoopbackServer::Reply r;
      r.hang = true;
      return r;
    });
    server.Handle("/config", [](const testing::LoopbackServer::Request&) {
      testing::LoopbackServer::Reply r;
      r.hang = true;
      return r;
    });
    ASSERT_TRUE(server.Start());
    CloudBackend::Options o;
    o.dataFolder = folder_.string();
    o.settings.analyticsUrl = server.Url("/batch");
    o.settings.remoteConfigUrl = server.Url("/config");
    o.fetchTimeoutSeconds = 10.0;
    o.pipeline.requestTimeoutSeconds = 10.0;
    CloudBackend backend(o);
    backend.SetAnalyticsCollectionEnabled(true);
    std::size_t inFlight = 0;
    if (c.upload) {
      for (int i = 0; i < 3; ++i) backend.LogEvent("stage_" + std::to_string(i), {});
      backend.pipeline().RequestUpload();
      ++inFlight;
    }
    if (c.fetch) {
      backend.FetchAsync(0, {});
      ++inFlight;
    }
    ASSERT_TRUE(testing::LoopbackServer::WaitUntil([&] { return server.RequestCount() >= inFlight; }));
    const auto start = std::chrono::steady_clock::now();
    backend.Shutdown();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, CloudBackend::QuitNetworkSeconds + 1.5) << "not the 10 s time-out of the request";
    if (c.upload) {
      std::ifstream queue(folder_ / "analytics" / "queue.jsonl");
      int lines = 0;
      for (std::string line; std::getline(queue, line);) lines += line.empty() ? 0 : 1;
      EXPECT_EQ(lines, 3) << "the unsent events wait on disk for the next launch";
    }
  }
}

}  // namespace
}  // namespace lurk
