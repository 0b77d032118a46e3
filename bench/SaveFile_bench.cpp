// Save-file and settings-store costs: a profile-sized record graph with 100 stage records,
// encoded, decoded, and written the safe way (temporary file, flush, rename, folder flush).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/Settings.h"

namespace {

using namespace lurk;

// Builds the same graph for the same stage count, so runs can be compared. Each child is filled
// first and then moved into its parent, and must not be used after that. The root's record name,
// GameData, is the one the decode and read benchmarks ask for.
SaveNode ProfileGraph(int stages) {
  SaveNode root = SaveNode::MakeRecord("GameData");
  SaveNode user = SaveNode::MakeRecord("UserData");
  for (const char* name :
       {"coin", "star", "diamond", "session", "totalPlay", "totalTimePlay", "level", "live"}) {
    user.Add(name, SaveNode::MakeInt(12345));
  }
  user.Add("lastTimeUpdate", SaveNode::MakeString("12/23/2026 8:33:02 AM"));
  user.Add("fistTimeOpen", SaveNode::MakeString("12/1/2026 7:00:00 PM"));
  user.Add("source", SaveNode::MakeNull());
  user.Add("_scaleCoin", SaveNode::MakeFloat(1.0));
  root.Add("user", std::move(user));
  SaveNode list = SaveNode::MakeList();
  for (int i = 0; i < stages; ++i) {
    SaveNode stage = SaveNode::MakeRecord("StageData");
    // Ids count from 1 while index counts from 0: i = 0 gives Stage_1 with price 0, and i = 99
    // gives Stage_100 with price 297. Only the first stage is selected.
    stage.Add("id", SaveNode::MakeString("Stage_" + std::to_string(i + 1)));
    stage.Add("name", SaveNode::MakeString("Stage " + std::to_string(i + 1)));
    stage.Add("index", SaveNode::MakeInt(i));
    stage.Add("unlockType", SaveNode::MakeInt(1));
    stage.Add("unlockPrice", SaveNode::MakeInt(i * 3));
    stage.Add("isUnlocked", SaveNode::MakeBool(true));
    stage.Add("isSelected", SaveNode::MakeBool(i == 0));
    stage.Add("count", SaveNode::MakeInt(i));
    stage.Add("unlockPay", SaveNode::MakeInt(0));
    stage.Add("star", SaveNode::MakeInt(3));
    stage.Add("time", SaveNode::MakeFloat(12.5));
    stage.Add("totalTimePlay", SaveNode::MakeInt(600 + i));
    stage.Add("totalWin", SaveNode::MakeInt(2));
    stage.Add("totalLose", SaveNode::MakeInt(1));
    list.Push(std::move(stage));
  }
  root.Add("stages", std::move(list));
  root.Add("skins", SaveNode::MakeList());
  root.Add("weapons", SaveNode::MakeList());
  return root;
}

// Keeps the scratch folder for as long as the object lives, and deletes it with its contents at
// the end. Every instance uses the same path, so two must not be alive at once. Declare it before
// anything that uses the folder, so that it is destroyed last.
struct Folder {
  Folder() : path((std::filesystem::temp_directory_path() / "lurk-bench").string()) {
    std::filesystem::create_directories(path);
    DataFolder::SetPathForTests(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

void BM_EncodeProfile100(benchmark::State& state) {
  const SaveNode root = ProfileGraph(100);
  for (auto _ : state) benchmark::DoNotOptimize(SaveFile::Encode(root));
  // Encoded once more after the timed loop, just to report the size.
  state.counters["bytes"] = static_cast<double>(SaveFile::Encode(root).size());
}
BENCHMARK(BM_EncodeProfile100);

void BM_DecodeProfile100(benchmark::State& state) {
  // The encoding is done once before the loop, so only decoding is timed.
  const auto bytes = SaveFile::Encode(ProfileGraph(100));
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(SaveFile::Decode(bytes, "GameData", error));
}
BENCHMARK(BM_DecodeProfile100);

// Includes the two flushes to disk, which dominate on real storage.
void BM_WriteProfile100(benchmark::State& state) {
  Folder folder;
  const SaveNode root = ProfileGraph(100);
  const std::string path = folder.path + "/GameData.gd";
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(SaveFile::Write(path, root, error));
}
BENCHMARK(BM_WriteProfile100)->Unit(benchmark::kMicrosecond);

// The safe write step by step, each timed on its own (microseconds per save): where the time of
// a save goes on this disk.
void BM_WriteStepsProfile100(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Folder folder;
  const SaveNode root = ProfileGraph(100);
  const std::string path = folder.path + "/GameData.gd";
  const std::string tmp = SaveFileIo::TempPathFor(path);
  std::vector<std::uint8_t> bytes;
  double spent[6] = {};
  // Adds the microseconds since the last lap to the step's slot, then moves the mark to now, so
  // consecutive laps leave no gap. With laps at 40 and 55 µs after the start, slot 0 gains 40 and
  // slot 1 gains 15.
  auto lap = [&spent](int step, Clock::time_point& at) {
    const Clock::time_point now = Clock::now();
    spent[step] += std::chrono::duration<double, std::micro>(now - at).count();
    at = now;
  };
  for (auto _ : state) {
    Clock::time_point at = Clock::now();
    bytes = SaveFile::Encode(root);
    lap(0, at);
    ::unlink(tmp.c_str());
    // O_EXCL refuses a file that already exists, which is why the temporary name is unlinked
    // first. On the first pass there may be nothing to unlink, and that result is ignored. The
    // unlink's time counts towards open_us.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    lap(1, at);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    lap(2, at);
    ::fsync(fd);
    // The data is flushed before the rename, so that after a crash the final name does not point
    // at contents that never reached the disk.
    lap(3, at);
    ::close(fd);
    ::rename(tmp.c_str(), path.c_str());
    // Covers both close and rename. The rename replaces the previous save in one step, so a reader
    // sees either the old file or the new one.
    lap(4, at);
    // The rename changes the folder's own entries, so the folder needs its own flush for the new
    // name to survive a crash.
    const int dir = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
    lap(5, at);
  }
  // Same order as the step numbers given to lap: a new step needs a name here, a larger spent
  // array and a higher loop bound.
  const char* names[] = {"encode_us", "open_us", "write_us", "fsync_us", "rename_us", "folder_fsync_us"};
  // kAvgIterations divides each total by the iteration count: 5000 µs over 100 saves is shown as
  // 50.
  for (int i = 0; i < 6; ++i)
    state.counters[names[i]] = benchmark::Counter(spent[i], benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WriteStepsProfile100)->Unit(benchmark::kMicrosecond);

void BM_ReadProfile100(benchmark::State& state) {
  Folder folder;
  const std::string path = folder.path + "/GameData.gd";
  std::string error;
  // Written once outside the timing. The loop then reads the same file repeatedly, so the system's
  // file cache will usually serve it rather than the disk.
  SaveFile::Write(path, ProfileGraph(100), error);
  for (auto _ : state) benchmark::DoNotOptimize(SaveFile::Read(path, "GameData", error));
}
BENCHMARK(BM_ReadProfile100)->Unit(benchmark::kMicrosecond);

void BM_SettingsSave(benchmark::State& state) {
  Folder folder;
  // Declared after folder, so the store is destroyed while its directory still exists. The loop's
  // counter joins the twenty integers and one string set below, making 22 keys set in all.
  Settings store(folder.path);
  for (int i = 0; i < 20; ++i) store.SetInt("win_stage_Stage_" + std::to_string(i), i);
  store.SetString("lastTimePromtRate", "12/23/2026 8:33:02 AM");
  int n = 0;
  for (auto _ : state) {
    store.SetInt("counter", ++n);  // a change, so every Save writes
    benchmark::DoNotOptimize(store.Save());
  }
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
