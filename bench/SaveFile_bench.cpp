// Save-file and settings-store costs: a profile-sized record graph with 100 stage records,
// encoded, decoded, and written the safe way (temporary file, flush, rename, folder flush).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/Settings.h"

namespace {

using namespace lurk;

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
  state.counters["bytes"] = static_cast<double>(SaveFile::Encode(root).size());
}
BENCHMARK(BM_EncodeProfile100);

void BM_DecodeProfile100(benchmark::State& state) {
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

void BM_ReadProfile100(benchmark::State& state) {
  Folder folder;
  const std::string path = folder.path + "/GameData.gd";
  std::string error;
  SaveFile::Write(path, ProfileGraph(100), error);
  for (auto _ : state) benchmark::DoNotOptimize(SaveFile::Read(path, "GameData", error));
}
BENCHMARK(BM_ReadProfile100)->Unit(benchmark::kMicrosecond);

void BM_SettingsSave(benchmark::State& state) {
  Folder folder;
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
