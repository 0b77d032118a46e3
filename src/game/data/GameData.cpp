#include "game/data/GameData.h"

namespace lurk {

void GameData::WriteSave(SaveNode& r) const {
  r.Put("user", user);
  r.Put("stages", stages);
  r.Put("skins", skins);
  r.Put("weapons", weapons);
}

void GameData::ReadSave(const SaveNode& r) {
  user.reset();
  r.Get("user", user);
  r.Get("stages", stages);
  r.Get("skins", skins);
  r.Get("weapons", weapons);
}

}  // namespace lurk
