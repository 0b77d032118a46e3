// Saved state of one catalogue item, and the base of the stage, skin and weapon items. Saved
// progress is matched back to catalogue items by `id`. Empty strings stand for "no text".
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/SaveNode.h"
#include "game/data/UnlockType.h"

namespace lurk {

class SaveData {
 public:
  // The record's type name in the save file.
  static constexpr std::string_view SaveTypeName = "SaveData";

  SaveData() = default;
  SaveData(int index, std::string id, std::string name, std::string description, bool isSelected,
           bool isUnlocked, int unlockPrice, UnlockType unlockType);
  virtual ~SaveData() = default;
  SaveData(const SaveData&) = default;
  SaveData& operator=(const SaveData&) = default;

  // Whether the player can pay for it now (coins or stars, or always for ads).
  bool isCanUnlock() const;

  void WriteSave(SaveNode& record) const;
  void ReadSave(const SaveNode& record);

  std::string name;
  std::string id;
  std::string idThumb;
  int index = 0;
  std::string description;
  UnlockType unlockType = UnlockType::Star;
  int unlockPrice = 1;  // a negative price keeps the item out of the unlocked list
  bool isUnlocked = false;
  bool isSelected = false;
  int count = 0;
  int countHit = 0;
  int unlockPay = 0;  // paid so far towards unlocking; above 0 the item is saved while locked
};

}  // namespace lurk
