// Saving and loading the profile through the data manager with 100 stage records in the save
// (goal: at most 1 ms each), on a scratch data folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveFile.h"
#include "game/data/DataManager.h"

namespace lurk {
namespace {

struct ProfileWorld {
  ProfileWorld() {
    folder = std::filesystem::temp_directory_path() / "lurk-data-bench";
    std::filesystem::create_directories(folder);
    DataFolder::SetPathForTests(folder.string());
    Log::SetLevel(LogLevel::Warning);
    manager = world.scene().CreateGameObject("DataManager")->AddComponent<DataManager>();
    manager->loadOnStart = false;
    manager->configAsset = std::make_shared<ConfigAsset>();
    manager->stagesAsset = std::make_shared<StagesAsset>();
    manager->stagesAsset->AddLevel(100);
    for (auto& s : manager->stagesAsset->list) {
      s->isUnlocked = true;
      s->star = 2;
      s->totalPlay = 7;
      s->description = "A stage with a description of ordinary length";
    }
    manager->skinsAsset = std::make_shared<SkinsAsset>();
    manager->weaponsAsset = std::make_shared<WeaponsAsset>();
    DataManager::Load();
    DataManager::Save(false);
  }
  ~ProfileWorld() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  World world;
  DataManager* manager = nullptr;
};

void BM_SaveProfile100Stages(benchmark::State& state) {
  ProfileWorld p;
  for (auto _ : state) DataManager::Save(false);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(p.folder / "GameData.gd"));
}
BENCHMARK(BM_SaveProfile100Stages)->Unit(benchmark::kMicrosecond);

// Building the record graph and encoding it (what a save did before it streamed).
void BM_EncodeProfile100Stages(benchmark::State& state) {
  ProfileWorld p;
  for (auto _ : state) {
    auto bytes = SaveFile::Encode(SaveNode::FromRecord(*DataManager::gameData));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_EncodeProfile100Stages)->Unit(benchmark::kMicrosecond);

// What the save itself does: straight from the records into the kept buffer.
void BM_StreamProfile100Stages(benchmark::State& state) {
  ProfileWorld p;
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    SaveFile::EncodeRecord(*DataManager::gameData, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_StreamProfile100Stages)->Unit(benchmark::kMicrosecond);

void BM_LoadProfile100Stages(benchmark::State& state) {
  ProfileWorld p;
  for (auto _ : state) {
    DataManager::Load();
    benchmark::DoNotOptimize(DataManager::gameData.get());
  }
}
BENCHMARK(BM_LoadProfile100Stages)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
