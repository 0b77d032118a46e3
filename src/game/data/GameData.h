// The root of the save file: the player profile and the saved state of the stages, skins and
// weapons that are unlocked or partly paid (filled from the catalogues at every save).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/platform/SaveNode.h"
#include "game/data/SaveData.h"
#include "game/data/StageData.h"
#include "game/data/UserData.h"

namespace lurk {

class GameData {
 public:
  static constexpr std::string_view SaveTypeName = "GameData";

  GameData() : user(std::make_shared<UserData>()) {}

  void WriteSave(SaveNode& record) const;
  // A stored profile of none stays none, so the loader can tell "no profile" from a fresh one.
  void ReadSave(const SaveNode& record);

  std::shared_ptr<UserData> user;
  std::vector<std::shared_ptr<StageData>> stages;
  std::vector<std::shared_ptr<SaveData>> skins;
  std::vector<std::shared_ptr<SaveData>> weapons;
};

}  // namespace lurk
