/*
 * Checks the impostor built by ImpostorTemplate against the packaged catalogues, and the clean-up
 * of its listeners. The first test loads the catalogues before building, looks for a model part
 * for each item, then applies the items through CharacterSkin and CharacterWeapon and reads the
 * captured log for lookups that failed. The second lets the whole world go out of scope and only
 * then raises the change events.
 */
#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/SkinsAsset.h"
#include "game/data/WeaponsAsset.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/gameplay/PlayerController.h"
#include "game/shop/CharacterSkin.h"
#include "game/shop/CharacterWeapon.h"

namespace lurk {
namespace {

// Every outfit, hat and weapon the shipped catalogues name has its model part, exactly once and
// hidden until the appearance shows it; the body is a dynamic one on the impostor's layer.
TEST(ImpostorTemplateTest, HasAPartForEveryCatalogueItemAndABodyWallsStop) {
  World world;
  world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
  DataManager* data = world.scene().CreateGameObject("DataManager")->AddComponent<DataManager>();
  ASSERT_TRUE(data->LoadPackagedCatalogues());
  PlayerController* player = ImpostorTemplate::Build(world.scene());
  auto* parts = player->GetComponent<ImpostorParts>();
  ASSERT_NE(parts, nullptr);

  // Counts by name instead of relying on Find, which returns one part and would hide a duplicate.
  // Find is then used to check that the part starts hidden; an item with no part fails the count
  // and skips that check.
  auto expectOne = [&](const std::vector<GameObject*>& list, const std::string& id, const char* kind) {
    int found = 0;
    for (GameObject* p : list) found += p->name == id ? 1 : 0;
    EXPECT_EQ(found, 1) << kind << " '" << id << "'";
    if (GameObject* p = parts->Find(list, id)) {
      EXPECT_FALSE(p->activeSelf()) << id;
    }
  };
  ASSERT_TRUE(data->skinsAsset);
  ASSERT_FALSE(data->skinsAsset->list.empty());
  for (const auto& skin : data->skinsAsset->list) {
    expectOne(parts->outfits, skin->outfitId, "outfit");
    expectOne(parts->hats, skin->hatId, "hat");
  }
  ASSERT_FALSE(data->weaponsAsset->list.empty());
  for (const auto& weapon : data->weaponsAsset->list) expectOne(parts->weapons, weapon->weaponId, "weapon");

  // Worn through the appearance components: every catalogue item finds its part.
  LogCapture log;
  auto* skin = player->GetComponent<CharacterSkin>();
  auto* hand = player->GetComponent<CharacterWeapon>();
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(hand, nullptr);
  // Called directly, in place of the load event, before the first Apply.
  skin->OnLoadedHandle(nullptr);
  hand->OnLoadedHandle(nullptr);
  for (const auto& item : data->skinsAsset->list) {
    skin->Apply(*item);
    EXPECT_TRUE(parts->Find(parts->outfits, item->outfitId)->activeSelf()) << item->outfitId;
  }
  for (const auto& item : data->weaponsAsset->list) {
    hand->Apply(*item);
    EXPECT_TRUE(parts->Find(parts->weapons, item->weaponId)->activeSelf()) << item->weaponId;
  }
  // The capture starts after the checks on the parts, so it holds only what dressing has logged.
  EXPECT_FALSE(log.Contains("Cannot found")) << "a catalogue item without its model part";

  EXPECT_EQ(player->gameObject()->layer, GameLayers::Player);
  EXPECT_EQ(player->gameObject()->tag, "Player");
  ASSERT_NE(player->rigid, nullptr);
  EXPECT_EQ(player->rigid->bodyType, RigidbodyType::Dynamic);
  ASSERT_NE(player->anim, nullptr);
  EXPECT_EQ(player->anim->controller()->name(), "Player");
  EXPECT_FALSE(player->victoryGroup.Get()->activeSelf());
  EXPECT_EQ(player->CurrentState(), player->standingState.get());
}

// The catalogues' change events outlive every scene: an impostor whose world has gone (also one
// whose dressing was being destroyed when the world ended) must hear none of them.
TEST(ImpostorTemplateTest, CatalogueChangesAfterItsWorldHasGoneReachNoImpostor) {
  for (const bool destroyingAtTheEnd : {false, true}) {
    SCOPED_TRACE(destroyingAtTheEnd);
    {
      World world;
      world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
      PlayerController* player = ImpostorTemplate::Build(world.scene());
      world.Step();
      // Destroyed here without a step afterwards, so the components are still waiting for their
      // removal when the world itself goes.
      if (destroyingAtTheEnd) {
        world.scene().Destroy(player->GetComponent<CharacterWeapon>());
        world.scene().Destroy(player->GetComponent<CharacterSkin>());
      }
    }
    // The world is gone by now. Setting a current item and invoking OnLoaded raise the events;
    // there is no EXPECT, because what the test guards against is a call into a destroyed
    // component.
    auto weapon = std::make_shared<WeaponData>();
    weapon->name = weapon->weaponId = "Knife";
    WeaponsAsset weapons;
    weapons.list = {weapon};
    weapons.Current(weapon);
    auto skin = std::make_shared<SkinData>();
    skin->name = skin->outfitId = "Suit";
    SkinsAsset skins;
    skins.list = {skin};
    skins.Current(skin);
    DataManager::OnLoaded.Invoke(std::shared_ptr<GameData>());
  }
}

}  // namespace
}  // namespace lurk
