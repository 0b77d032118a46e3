/*
 * Moves the account texts to and from a save node; UserAnalysic calls both methods before handling
 * its own fields.
 */
#include "game/data/UserBase.h"

#include "game/data/SaveText.h"

namespace lurk {

void UserBase::WriteSave(SaveNode& r) const {
  PutText(r, "id", id);
  PutText(r, "email", email);
  PutText(r, "name", name);
}

void UserBase::ReadSave(const SaveNode& r) {
  r.Get("id", id);
  r.Get("email", email);
  r.Get("name", name);
}

}  // namespace lurk
