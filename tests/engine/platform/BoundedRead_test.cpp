// The files the game writes into its data folder and reads back at launch are checked for what
// they are and how big they are before they are read: a FIFO, a directory or an oversized file
// in their place is refused at once with a warning, and the reader starts from its defaults.
#include "engine/platform/BoundedRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/AnalyticsOfflineQueue.h"
#include "engine/platform/BackendSettings.h"
#include "engine/platform/RemoteConfig.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

enum class Plant { Fifo, Directory, Huge };

void PlantAt(const std::string& path, Plant what) {
  fs::create_directories(fs::path(path).parent_path());
  switch (what) {
    case Plant::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Plant::Directory: fs::create_directories(path); break;
    case Plant::Huge:
      std::ofstream(path) << "{";
      fs::resize_file(path, 64u << 20);  // sparse: nothing is written
      break;
  }
}

TEST(BoundedRead, DataFilesInTheWrongShapeAreRefusedBeforeReading) {
  struct Reader {
    const char* what;
    const char* file;  // under the data folder
    std::function<void(const std::string& folder)> read;
  };
  const Reader readers[] = {
      {"remote settings cache", RemoteConfig::CacheFileName,
       [](const std::string& folder) {
         RemoteConfig::Options o;
         o.folder = folder;
         RemoteConfig rc(o);
         rc.SetDefaults({{"timePlayToShowAds", 30.0f}});
         EXPECT_EQ(rc.GetValue("timePlayToShowAds"), "30");
       }},
      {"analytics offline queue", "analytics/queue.jsonl",
       [](const std::string& folder) {
         AnalyticsOfflineQueue queue;
         queue.Load(folder + "/analytics/queue.jsonl");
         EXPECT_TRUE(queue.Empty());
       }},
      {"backend settings", BackendSettings::FileName,
       [](const std::string& folder) {
         EXPECT_TRUE(BackendSettings::LoadFile(folder).analyticsUrl.empty());
       }},
  };
  for (const Reader& r : readers) {
    for (Plant plant : {Plant::Fifo, Plant::Directory, Plant::Huge}) {
      SCOPED_TRACE(std::string(r.what) + " / " +
                   (plant == Plant::Fifo        ? "FIFO"
                    : plant == Plant::Directory ? "directory"
                                                : "64 MiB"));
      test::ScratchFolder folder;
      PlantAt(folder.File(r.file), plant);
      LogCapture log(LogLevel::Warning);
      r.read(folder.Path());  // a FIFO read with a plain open would never return
      const char* reason = plant == Plant::Huge ? "is larger than" : "is not a regular file";
      EXPECT_TRUE(log.Contains(reason)) << r.what;
    }
  }
  std::string out = "left over";
  EXPECT_EQ(ReadBoundedFile("/nonexistent/file", 10, out), BoundedReadStatus::Missing);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace lurk
