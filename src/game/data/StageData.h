// One stage of the stage catalogue: its catalogue entry and the player's record on it. Unlocked or
// partly paid stages are saved whole.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/data/SaveData.h"

namespace lurk {

class StageData : public SaveData {
 public:
  static constexpr std::string_view SaveTypeName = "StageData";
  using SaveData::SaveData;

  void WriteSave(SaveNode& record) const;
  void ReadSave(const SaveNode& record);

  int totalPlay = 0;  // attempts started
  int star = 0;       // best star rating, 0..3
  int process = 0;    // best progress in percent
  int score = 0;
  int combo = 0;
  float time = 0;
  std::int64_t totalTimePlay = 0;  // seconds played
  int totalRestart = 0;
  int totalReborn = 0;
  int totalPass = 0;
  int totalFail = 0;
  int totalComplete = 0;
  UnlockType unlockBy = UnlockType::Star;
};

}  // namespace lurk
