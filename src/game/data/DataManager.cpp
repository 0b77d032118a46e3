/*
 * Joins the packaged catalogues held by the component, the working catalogues shared by the world
 * and the saved profile into one set of live data. The first Load needs the packaged catalogues in
 * place; it builds the working ones, merges saved progress into them, then publishes gameData and
 * raises OnLoaded. Save goes the other way, collecting each working catalogue's list into gameData
 * before writing it. Load and Save both depend on `instance`, so Awake has to run first.
 */
#include "game/data/DataManager.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "game/core/GameStateManager.h"
#include "game/data/CatalogueKinds.h"
#include "game/data/CatalogueReader.h"
#include "game/data/DataHooks.h"
#include "game/data/DataRandom.h"
#include "game/data/FileExtend.h"
#include "game/data/ItemExtend.h"
#include "game/data/Saturating.h"
#include "game/ui/Localization.h"
#include "game/ui/UIManager.h"

namespace lurk {

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The working catalogue shares the item records of the catalogue data, so progress shows in both.
template <typename Asset>
void BuildCatalogue(std::shared_ptr<Asset>& working, const std::shared_ptr<Asset>& data, const char* kind,
                    const char* existsLine) {
  // A repeated Load keeps the catalogue already built and merges the save into it again. This test
  // comes before the check for packaged data, so missing data matters only while there is no
  // working catalogue.
  if (working) {
    Log::Info(existsLine);
    return;
  }
  if (!data) throw std::runtime_error(std::string("DataManager has no ") + kind + " catalogue data");
  auto made = std::make_shared<Asset>();
  // The list is a new one, so adding or removing entries in the working catalogue leaves the
  // packaged list as it was.
  made->list.reserve(data->list.size());
  for (const auto& item : data->list) made->list.push_back(item);
  working = std::move(made);
}

}  // namespace

bool DataManager::LoadPackagedCatalogues() {
  configAsset = CatalogueReader::LoadConfig();
  bool complete = configAsset != nullptr;
  ForEachCatalogue([&](const auto& kind) {
    // The document is loaded before `complete` is combined, so one refusal does not keep the
    // remaining catalogues from being read and reported.
    this->*kind.packaged = kind.load(kind.documentId);
    complete = complete && this->*kind.packaged != nullptr;
  });
  return complete;
}

// The pointer leads into configAsset, so it must not be kept beyond the life of that asset.
lurk::GameConfig* DataManager::GameConfig() {
  if (instance == nullptr || !instance->configAsset) return nullptr;
  return &instance->configAsset->gameConfig;
}

lurk::UserData* DataManager::UserData() { return gameData ? gameData->user.get() : nullptr; }

// These accessors use the world's working catalogues (StagesAsset), not the component's packaged
// ones (stagesAsset). Before the first Load the getters answer nullptr and the setters drop the
// value.
std::shared_ptr<StageData> DataManager::CurrentStage() {
  return StagesAsset ? StagesAsset->Current() : nullptr;
}
void DataManager::CurrentStage(const std::shared_ptr<StageData>& value) {
  if (StagesAsset) StagesAsset->Current(value);
}
std::shared_ptr<SkinData> DataManager::CurrentSkin() { return SkinsAsset ? SkinsAsset->Current() : nullptr; }
void DataManager::CurrentSkin(const std::shared_ptr<SkinData>& value) {
  if (SkinsAsset) SkinsAsset->Current(value);
}
std::shared_ptr<WeaponData> DataManager::CurrentWeapon() {
  return WeaponsAsset ? WeaponsAsset->Current() : nullptr;
}
void DataManager::CurrentWeapon(const std::shared_ptr<WeaponData>& value) {
  if (WeaponsAsset) WeaponsAsset->Current(value);
}

void DataManager::Load() {
  const auto start = Clock::now();
  if (instance == nullptr) throw std::runtime_error(NullInstanceError);

  auto data = std::make_shared<GameData>();
  State& state = WorldState<State>();
  const DataManager* self = instance;
  ForEachCatalogue([&](const auto& kind) {
    BuildCatalogue(state.*kind.working, self->*kind.packaged, kind.name, kind.madeLine);
  });

  const auto saved = FileExtend::LoadData<GameData>(GameDataName);
  const char* label = nullptr;
  if (saved) {
    ForEachCatalogue([&](const auto& kind) {
      if (const auto& items = (*saved).*kind.saved; !items.empty())
        (state.*kind.working)->ConvertToData(items);
    });
    if (saved->user) {
      // Only the profile is taken over from the save; its item lists were merged into the working
      // catalogues above. A save without a profile leaves the fresh one in `data`.
      data->user = saved->user;
      lurk::UserData& user = *data->user;
      // With the limit at 900 seconds, a gap of 899 keeps the session number and a gap of 900
      // raises it by one.
      if (user.SecondsSinceLastUpdate() >= NewSessionSeconds) user.Session(SaturatingAdd(user.session, 1));
      user.totalStar(ItemExtend::totalStar());
      const int build = UIManager::BundleVersion();
      // Zero means no install version is recorded yet. Once set it stays, while the current
      // version is written on each load that finds a profile.
      if (user.versionInstall == 0) user.VersionInstall(build);
      user.VersionCurrent(build);
    }
    label = "LoadData in ";
  } else {
    data->user->Session(SaturatingAdd(data->user->session, 1));
    label = "CreateData in ";
  }
  Log::Infof("{}{}ms", label, MillisecondsSince(start));

  // Published only now, so a Load that throws earlier leaves gameData as it was, which is what
  // DoLoad checks for.
  gameData = data;
  // A play time of zero marks the first run. Setting it to 1 keeps the next load of the saved
  // profile from counting as first again.
  if (gameData->user->totalTimePlay == 0) {
    IsFirstTime = true;
    gameData->user->TotalTimePlay(1);
  }
  // Raised last, so listeners already find gameData and IsFirstTime set.
  OnLoaded.Invoke(gameData);
}

void DataManager::Save(bool saveCloud) {
  if (instance == nullptr || !gameData || !gameData->user) return;
  const auto start = Clock::now();
  // Stamped before the write so that the file carries the time of this save, from which the next
  // Load measures the session gap.
  gameData->user->LastTimeUpdateNow();
  State& state = WorldState<State>();
  ForEachCatalogue([&](const auto& kind) {
    // A catalogue that was never built leaves its list in gameData untouched.
    if (const auto& working = state.*kind.working)
      (*gameData.value()).*kind.saved = ((*working).*kind.saveList)();
  });
  Log::Infof("ConvertData in {}ms", MillisecondsSince(start));
  const bool saved = FileExtend::SaveData(GameDataName, *gameData);
  Log::Infof("SaveData in {}ms", MillisecondsSince(start));
  lastSaveFailed = !saved;
  if (!saved && !saveFailureShown) {
    saveFailureShown = true;
    if (DataHooks::showErrorToast) DataHooks::showErrorToast(Localization::Get(SaveFailedTextKey));
  }
  if (saveCloud) Log::Info("Save cloud is not implement!");
}

Routine DataManager::DoLoad() {
  if (instance == nullptr) co_return;
  float elapsed = 0.0f;
  if (gameData) {
    Log::Warning("GameData not NULL");
  } else {
    try {
      Load();
    } catch (const std::exception& e) {
      // The failure is only logged here; the loop below still gives another caller the chance to
      // supply the data before time runs out.
      Log::Errorf("[LoadData] {}", e.what());
    }
  }
  while ((!gameData || !StagesAsset) && elapsed < LoadWaitSeconds) {
    Log::Warningf("GameData load {:.1f}", elapsed);
    // The manager may have been destroyed while the routine was suspended, and the next line needs
    // its world.
    if (instance == nullptr) co_return;
    elapsed += instance->world().time().deltaTime;
    co_await NextFrame{};
  }
  if (!gameData || !StagesAsset) {
    Log::Errorf("[LoadData] No game data after {:.1f} s; the current skin and weapon are not announced",
                elapsed);
    co_return;
  }
  co_await EndOfFrame{};
  if (instance == nullptr) co_return;
  if (SkinsAsset) SkinsAsset->SetChanged(CurrentSkin());
  co_await EndOfFrame{};
  if (instance == nullptr) co_return;
  if (WeaponsAsset) WeaponsAsset->SetChanged(CurrentWeapon());
}

// The profile and working catalogues in memory are untouched, so a later Save writes the file
// again from them.
void DataManager::Reset() {
  FileExtend::Delete(FileExtend::DataFilePath(std::string(GameDataName)));
  Settings::Main().DeleteAll();
  Settings::Main().Save();
  Log::Info("Reset game data");
}

void DataManager::ResetAndUpdateData() {
  try {
    bool complete = true;
    // All packaged catalogues are checked before any is reset, so a missing one leaves the others
    // unchanged.
    ForEachCatalogue([&](const auto& kind) { complete = complete && this->*kind.packaged != nullptr; });
    if (!complete) throw std::runtime_error("catalogue data is missing");
    ForEachCatalogue([&](const auto& kind) { (this->*kind.packaged)->ResetData(); });
    stagesAsset->UpdateCost(UnlockType::Star);
    Reset();
    Log::Info("Reset and Update data to BUILD!!!");
  } catch (const std::exception& e) {
    Log::Errorf("Please update and save DATA before build!!!\n{}", e.what());
  }
}

void DataManager::Awake() {
  instance = this;
  // The generator belongs to this world, so OnDestroy has to withdraw it before the pointer can go
  // stale.
  DataRandom::Use(&world().random());
  busyAtLastFrame_ = GameStateManager::isBusy;
}

void DataManager::Start() {
  if (!loadOnStart) return;
  try {
    Load();
  } catch (const std::exception& e) {
    Log::Errorf("[LoadData] {}; the game cannot start without its data", e.what());
    loadFailed = true;
    world().RequestQuit();
  }
}

void DataManager::LateUpdate() { busyAtLastFrame_ = GameStateManager::isBusy; }

void DataManager::OnDestroy() {
  // If a later manager has taken over `instance`, destroying this one must not clear the newer
  // registration or its generator.
  if (instance != this) return;
  instance = nullptr;
  DataRandom::Use(nullptr);
}

void DataManager::OnApplicationPause(bool paused) {
  if (!paused || !saveOnPause) return;
  if (busyAtLastFrame_) {
    Log::Info("[SaveData] Skipped going to the background: an advertisement is on screen");
    return;
  }
  Save(false);
}

void DataManager::OnApplicationQuit() {
  if (saveOnQuit) Save(true);
}

}  // namespace lurk
