/*
 * Copies a stage's play record to and from a save node under fixed text keys, once the SaveData
 * part has been handled. WriteSave and ReadSave use the same keys, so a new field must go into
 * both, and a renamed key no longer finds the value saved under the old one.
 */
#include "game/data/StageData.h"

namespace lurk {

void StageData::WriteSave(SaveNode& r) const {
  SaveData::WriteSave(r);
  r.Put("totalPlay", totalPlay);
  r.Put("star", star);
  r.Put("process", process);
  r.Put("score", score);
  r.Put("combo", combo);
  r.Put("time", time);
  r.Put("totalTimePlay", totalTimePlay);
  r.Put("totalRestart", totalRestart);
  r.Put("totalReborn", totalReborn);
  r.Put("totalPass", totalPass);
  r.Put("totalFail", totalFail);
  r.Put("totalComplete", totalComplete);
  r.Put("unlockBy", unlockBy);
}

void StageData::ReadSave(const SaveNode& r) {
  SaveData::ReadSave(r);
  r.Get("totalPlay", totalPlay);
  r.Get("star", star);
  r.Get("process", process);
  r.Get("score", score);
  r.Get("combo", combo);
  r.Get("time", time);
  r.Get("totalTimePlay", totalTimePlay);
  r.Get("totalRestart", totalRestart);
  r.Get("totalReborn", totalReborn);
  r.Get("totalPass", totalPass);
  r.Get("totalFail", totalFail);
  r.Get("totalComplete", totalComplete);
  r.Get("unlockBy", unlockBy);
}

}  // namespace lurk
