// Reads the catalogue data made with the game (the JSON documents under data/ in the packaged
// resources) into the configuration and the stage, skin and weapon catalogues. A document that
// is not valid, lacks its item list, holds an item without an id, repeats an id, or names an
// unknown unlock type is refused as a whole with a message that says which and why.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/data/ConfigAsset.h"
#include "game/data/SkinsAsset.h"
#include "game/data/StagesAsset.h"
#include "game/data/WeaponsAsset.h"

namespace lurk {

class CatalogueReader {
 public:
  static constexpr const char* ConfigId = "data/GameConfig";
  static constexpr const char* StagesId = "data/Stages";
  static constexpr const char* SkinsId = "data/Skins";
  static constexpr const char* WeaponsId = "data/Weapons";

  // From JSON text; nullptr with the reason in `error` when refused.
  static std::shared_ptr<ConfigAsset> ReadConfig(std::string_view text, std::string& error);
  static std::shared_ptr<StagesAsset> ReadStages(std::string_view text, std::string& error);
  static std::shared_ptr<SkinsAsset> ReadSkins(std::string_view text, std::string& error);
  static std::shared_ptr<WeaponsAsset> ReadWeapons(std::string_view text, std::string& error);

  // From the packaged resources; a missing or refused document is logged as an error
  // ("[LoadData] Catalogue data/Stages refused: ...") and answered with nullptr.
  static std::shared_ptr<ConfigAsset> LoadConfig(std::string_view id = ConfigId);
  static std::shared_ptr<StagesAsset> LoadStages(std::string_view id = StagesId);
  static std::shared_ptr<SkinsAsset> LoadSkins(std::string_view id = SkinsId);
  static std::shared_ptr<WeaponsAsset> LoadWeapons(std::string_view id = WeaponsId);
};

}  // namespace lurk
