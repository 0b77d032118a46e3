/*
 * Writes the user's coin total into a label, listening only while enabled. OnEnable also refreshes
 * once, since changes made while it was disabled never reached it.
 */
#include "game/shop/ShopBalance.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/data/UserData.h"

namespace lurk {

void ShopBalance::OnEnable() {
  UserData::OnCoinChanged.Add(UserData::MoneyChangedEvent::Callback(this, &ShopBalance::OnCoinChanged));
  Refresh();
}

void ShopBalance::OnDisable() { UserData::OnCoinChanged.RemoveAllOf(this); }
void ShopBalance::OnDestroy() { UserData::OnCoinChanged.RemoveAllOf(this); }

void ShopBalance::Refresh() {
  const UserData* user = DataManager::UserData();
  if (label != nullptr) label->SetText(std::to_string(user != nullptr ? user->totalCoin() : 0));
}

// Ignores the event's figures and rereads the profile, as on opening.
void ShopBalance::OnCoinChanged(int, int) { Refresh(); }

}  // namespace lurk
