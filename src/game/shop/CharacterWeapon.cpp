/*
 * Shows the weapon part that matches the weapon last announced. The load subscription lasts from
 * Awake to OnDestroy, so the name map is still built if the object is disabled in between, while
 * weapon changes are followed only between OnEnable and OnDisable. Apply needs that map to find
 * its part.
 */
#include "game/shop/CharacterWeapon.h"

#include "engine/object/GameObject.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/shop/CharacterSkin.h"

namespace lurk {

void CharacterWeapon::Awake() {
  DataManager::OnLoaded.Add(DataManager::LoadedEvent::Callback(this, &CharacterWeapon::OnLoadedHandle));
}

void CharacterWeapon::OnEnable() {
  WeaponsAsset::OnChanged.Add(
      WeaponsAsset::DataChangedEvent::Callback(this, &CharacterWeapon::OnWeaponChangedHandle));
}

void CharacterWeapon::OnDisable() { WeaponsAsset::OnChanged.RemoveAllOf(this); }

void CharacterWeapon::OnDestroy() {
  DataManager::OnLoaded.RemoveAllOf(this);
  WeaponsAsset::OnChanged.RemoveAllOf(this);
}

void CharacterWeapon::OnLoadedHandle(const std::shared_ptr<GameData>&) {
  allWeapons = PartsByName(weapons, "weapon");
}

void CharacterWeapon::OnWeaponChangedHandle(const WeaponsAsset::Item& current,
                                            const WeaponsAsset::ItemList&) {
  if (current) Apply(*current);
}

void CharacterWeapon::Apply(const WeaponData& weapon) {
  for (GameObject* part : weapons)
    if (part != nullptr) part->SetActive(false);
  ShowPart(allWeapons, weapon.weaponId, "weapon");
  // Outside the shop the swap is all that happens. In the shop the attack plays after it, with the
  // new weapon already showing.
  if (GameStateManager::CurrentState() != GameState::InShop) return;
  if (PlayerController* player = character.Get()) player->PreviewAttack(weapon.attackData);
}

}  // namespace lurk
