/*
 * Adds the skin and weapon components to the impostor's root and copies the template's part
 * references into them.
 */
#include "game/shop/ImpostorDress.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/gameplay/PlayerController.h"
#include "game/shop/CharacterSkin.h"
#include "game/shop/CharacterWeapon.h"

namespace lurk {

ImpostorDress DressImpostor(PlayerController& player) {
  GameObject* root = player.gameObject();
  auto* parts = root->GetComponent<ImpostorParts>();
  // Checked before anything is added, so a failure leaves the object unchanged.
  if (parts == nullptr) {
    Log::Errorf("{} has no model parts to dress", root->name);
    return {};
  }
  ImpostorDress dress;
  // The fields can be set after AddComponent because Awake only subscribes; the part lists are
  // read later, in the event handlers.
  dress.skin = root->AddComponent<CharacterSkin>();
  dress.skin->character = &player;
  dress.skin->mesh = parts->mesh;
  dress.skin->shadow = parts->shadow;
  dress.skin->outfits = parts->outfits;
  dress.skin->hats = parts->hats;
  dress.skin->skinMeshes = parts->skinMeshes;
  dress.weapon = root->AddComponent<CharacterWeapon>();
  dress.weapon->character = &player;
  dress.weapon->weapons = parts->weapons;
  return dress;
}

}  // namespace lurk
