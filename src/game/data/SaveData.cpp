/*
 * Builds a catalogue item's common state and maps it to and from a save record by field name. The
 * affordability question is passed on to ItemExtend.
 */
#include "game/data/SaveData.h"

#include <utility>

#include "game/data/ItemExtend.h"

#include "game/data/SaveText.h"

namespace lurk {

// Inside the initialisers the bracketed names mean the parameters, which hide the members. The
// thumbnail id, both counters and the paid amount keep their defaults from the class.
SaveData::SaveData(int index, std::string id, std::string name, std::string description, bool isSelected,
                   bool isUnlocked, int unlockPrice, UnlockType unlockType)
    : name(std::move(name)),
      id(std::move(id)),
      index(index),
      description(std::move(description)),
      unlockType(unlockType),
      unlockPrice(unlockPrice),
      isUnlocked(isUnlocked),
      isSelected(isSelected) {}

bool SaveData::isCanUnlock() const { return ItemExtend::IsCanUnlock(*this); }

}  // namespace lurk

namespace lurk {

// Not virtual: called on a derived item such as a skin through this class, it writes these fields
// and none of the derived ones. Keys must match those in ReadSave.
void SaveData::WriteSave(SaveNode& r) const {
  PutText(r, "name", name);
  PutText(r, "id", id);
  PutText(r, "idThumb", idThumb);
  r.Put("index", index);
  PutText(r, "description", description);
  r.Put("unlockType", unlockType);
  r.Put("unlockPrice", unlockPrice);
  r.Put("isUnlocked", isUnlocked);
  r.Put("isSelected", isSelected);
  r.Put("count", count);
  r.Put("countHit", countHit);
  r.Put("unlockPay", unlockPay);
}

void SaveData::ReadSave(const SaveNode& r) {
  r.Get("name", name);
  r.Get("id", id);
  r.Get("idThumb", idThumb);
  r.Get("index", index);
  r.Get("description", description);
  r.Get("unlockType", unlockType);
  r.Get("unlockPrice", unlockPrice);
  r.Get("isUnlocked", isUnlocked);
  r.Get("isSelected", isSelected);
  r.Get("count", count);
  r.Get("countHit", countHit);
  r.Get("unlockPay", unlockPay);
}

}  // namespace lurk
