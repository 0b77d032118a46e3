#include "engine/platform/BackendSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

TEST(BackendSettingsTest, OnlyPlainHttpUrlsAreEndpoints) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8000", true},
      {"https://eu.collector.example/batch", true},
      {"HTTPS://Collector.Example", true},
      {"http://[::1]:9000/config", true},
      {"ftp://collector.example", false},
      {"file:///etc/passwd", false},
      {"http://user:secret@collector.example", false},
      {"http://collector.example:0", false},
      {"http://collector.example:70000", false},
      {"http://", false},
      {"http://bad host/", false},
      {"http://collector.example/\r\nX-Injected: 1", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(BackendIsHttpUrl(url), ok) << url;
  EXPECT_EQ(BackendRedactUrl("https://collector.example:8443/batch?token=abc"),
            "https://collector.example:8443");
  EXPECT_EQ(BackendBatchUrl("http://127.0.0.1:8000"), "http://127.0.0.1:8000/batch");
  EXPECT_EQ(BackendBatchUrl("http://127.0.0.1:8000/"), "http://127.0.0.1:8000/batch");
  EXPECT_EQ(BackendBatchUrl("http://127.0.0.1:8000/ingest/batch/"), "http://127.0.0.1:8000/ingest/batch/");
}

TEST(BackendSettingsTest, FileThenFlags) {
  const fs::path folder = fs::temp_directory_path() / ("lurk_bs_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  EXPECT_TRUE(BackendSettings::LoadFile(folder.string()).analyticsUrl.empty())
      << "no file: nothing configured";

  std::ofstream(folder / BackendSettings::FileName)
      << R"({"analyticsUrl": "http://a.example", "analyticsKey": "k", "remoteConfigUrl": 5})";
  LogCapture log;
  BackendSettings s = BackendSettings::LoadFile(folder.string());
  EXPECT_EQ(s.analyticsUrl, "http://a.example");
  EXPECT_EQ(s.analyticsKey, "k");
  EXPECT_TRUE(s.remoteConfigUrl.empty());
  EXPECT_TRUE(log.Contains("\"remoteConfigUrl\" is not a text"));
  EXPECT_FALSE(log.Contains("\"k\""));

  std::string error;
  EXPECT_TRUE(s.ApplyCommandLine(
      {"--headless", "--analytics-url", "http://b.example", "--remote-config-url=http://c/x"}, error));
  EXPECT_EQ(s.analyticsUrl, "http://b.example");
  EXPECT_EQ(s.remoteConfigUrl, "http://c/x");
  EXPECT_FALSE(s.ApplyCommandLine({"--analytics-key"}, error));
  EXPECT_FALSE(error.empty());

  std::ofstream(folder / BackendSettings::FileName) << "{broken";
  EXPECT_TRUE(BackendSettings::LoadFile(folder.string()).analyticsUrl.empty());
  EXPECT_TRUE(log.Contains("is not a JSON object"));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace lurk
