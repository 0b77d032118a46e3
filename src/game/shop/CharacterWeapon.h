// Puts the equipped (or previewed) weapon in the impostor's hand: shows the weapon part named by
// the weapon item and hides every other one. In the shop each weapon shown also plays one attack
// without a victim. Listens to weapon changes only while its object is active; a change made while
// it is inactive shows with the next change after it comes back.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/data/WeaponsAsset.h"
#include "game/gameplay/PlayerController.h"

namespace lurk {

class GameData;
class GameObject;
class PlayerController;

class CharacterWeapon : public Component {
 public:
  Ref<PlayerController> character;  // the impostor, who plays the attack preview in the shop
  std::vector<GameObject*> weapons;

  // Built when the data has loaded; empty until then.
  std::unordered_map<std::string, GameObject*> allWeapons;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnLoadedHandle(const std::shared_ptr<GameData>& gameData);
  void OnWeaponChangedHandle(const WeaponsAsset::Item& current, const WeaponsAsset::ItemList& list);

  void Apply(const WeaponData& weapon);
};

}  // namespace lurk
