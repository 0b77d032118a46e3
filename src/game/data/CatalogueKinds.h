// The game's catalogues, one row each, in this order: stages, skins, weapons. Whatever the data
// manager does to every catalogue (read the packaged document, make the run's working copy,
// merge and collect the items' saved state, clear it) and the save file's list of each go through
// this table; the save file writes its lists in the table's order.
#pragma once

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/CatalogueReader.h"
#include "game/data/DataManager.h"
#include "game/data/GameData.h"

namespace lurk {

template <typename Asset, typename Saved>
struct CatalogueKind {
  using AssetType = Asset;
  const char* name;       // in log lines: "DataManager has no stage catalogue data"
  const char* saveField;  // the save file's list of the items' state (stored files rely on it)
  const char* madeLine;   // logged when the working catalogue is made already
  std::shared_ptr<Asset> (*load)(std::string_view id);             // reads the packaged document
  const char* documentId;                                          // the packaged document
  std::shared_ptr<Asset> DataManager::*packaged;                   // the catalogue data made with the game
  std::shared_ptr<Asset> DataManager::State::*working;             // the run's catalogue, with progress
  std::vector<std::shared_ptr<Saved>> GameData::*saved;            // the items' state in the save file
  std::vector<std::shared_ptr<Saved>> (Asset::*saveList)() const;  // collects that state
};

inline constexpr std::tuple kCatalogueKinds{
    CatalogueKind<StagesAsset, StageData>{"stage", "stages", "stageDatas is not NULL",
                                          &CatalogueReader::LoadStages, CatalogueReader::StagesId,
                                          &DataManager::stagesAsset, &DataManager::State::StagesAsset,
                                          &GameData::stages, &StagesAsset::stageSaveList},
    CatalogueKind<SkinsAsset, SaveData>{"skin", "skins", "SkinsAsset is not NULL",
                                        &CatalogueReader::LoadSkins, CatalogueReader::SkinsId,
                                        &DataManager::skinsAsset, &DataManager::State::SkinsAsset,
                                        &GameData::skins, &SkinsAsset::itemSaveList},
    CatalogueKind<WeaponsAsset, SaveData>{"weapon", "weapons", "WeaponsAsset is not NULL",
                                          &CatalogueReader::LoadWeapons, CatalogueReader::WeaponsId,
                                          &DataManager::weaponsAsset, &DataManager::State::WeaponsAsset,
                                          &GameData::weapons, &WeaponsAsset::itemSaveList},
};

// Calls `f(kind)` for every row, in order.
template <typename F>
void ForEachCatalogue(F&& f) {
  std::apply([&](const auto&... kind) { (f(kind), ...); }, kCatalogueKinds);
}

}  // namespace lurk
