/*
 * Stores the profile, then the list of each catalogue kind; both directions walk the same kinds.
 */
#include "game/data/GameData.h"

#include "game/data/CatalogueKinds.h"

namespace lurk {

void GameData::WriteSave(SaveNode& r) const {
  r.Put("user", user);
  ForEachCatalogue([&](const auto& kind) { r.Put(kind.saveField, this->*kind.saved); });
}

void GameData::ReadSave(const SaveNode& r) {
  // Drops the fresh profile the constructor made.
  user.reset();
  r.Get("user", user);
  ForEachCatalogue([&](const auto& kind) { r.Get(kind.saveField, this->*kind.saved); });
}

}  // namespace lurk
