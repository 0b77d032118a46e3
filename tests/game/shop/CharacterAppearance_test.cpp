/*
 * Checks how a character is dressed from the skin and weapon catalogues. A change in a catalogue
 * reaches CharacterSkin or CharacterWeapon, which show the model parts whose names match the
 * item's ids and log a "Cannot found" line for an id without a part. The parts can be found once
 * DataManager::OnLoaded has been invoked, so the part lists must be filled before that. The first
 * group of tests uses a small built model, the second the impostor template with the shipped
 * catalogues. Game states and events also switch the shadow, the mesh and the attack preview.
 */
#include "ShopFixture.h"
#include "engine/log/Log.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/shop/CharacterSkin.h"
#include "game/shop/CharacterWeapon.h"

namespace lurk::shoptest {
namespace {

class AppearanceTest : public ShopTest {
 protected:
  // Hands the model's parts to both components and then announces the data as loaded. With loaded
  // set to false that last step is left out, so a test can change something first or see what
  // happens without it.
  void Dress(bool loaded = true) {
    model = BuildModel();
    skin = model.root->AddComponent<CharacterSkin>();
    skin->mesh = model.mesh;
    skin->shadow = model.shadow;
    skin->outfits = model.outfits;
    skin->hats = model.hats;
    skin->skinMeshes = {model.body};
    weapon = model.root->AddComponent<CharacterWeapon>();
    weapon->weapons = model.weapons;
    if (loaded) DataManager::OnLoaded.Invoke(DataManager::gameData);
  }
  Model model;
  CharacterSkin* skin = nullptr;
  CharacterWeapon* weapon = nullptr;
};

TEST_F(AppearanceTest, EachSkinShowsItsOutfitAndHatAndColoursTheBody) {
  Dress();
  struct Case {
    std::size_t skin;
    std::vector<std::string> outfits, hats;
    const char* log;  // expected "Cannot found" line, or null
  };
  const Case cases[] = {
      {0, {"suit_basic"}, {"cap"}, nullptr},
      {1, {"suit_overall"}, {}, "Cannot found hat with id ''"},
      {2, {"suit_cloak"}, {"crown"}, nullptr},
  };
  for (const Case& c : cases) {
    // A new capture for each skin, so a line logged for one skin does not count for the next.
    LogCapture log;
    const auto& item = skins->list[c.skin];
    skins->SetChanged(item);
    EXPECT_EQ(Shown(model.outfits), c.outfits) << item->id;
    EXPECT_EQ(Shown(model.hats), c.hats) << item->id;
    ASSERT_TRUE(model.body->material) << item->id;
    EXPECT_EQ(model.body->material->color, item->bodyMat) << item->id;
    // A null log means that no "Cannot found" line may appear at all, so the rows without one are
    // checked too.
    EXPECT_EQ(log.Contains("Cannot found"), c.log != nullptr) << item->id;
    if (c.log != nullptr) {
      EXPECT_TRUE(log.Contains(c.log)) << item->id;
    }
  }
  // The same skin worn twice shares one material.
  const MaterialPtr first = model.body->material;
  // The loop ended on the skin at index 2. Changing to index 1 and back must give the same
  // material object, not an equal copy.
  skins->SetChanged(skins->list[1]);
  skins->SetChanged(skins->list[2]);
  EXPECT_EQ(model.body->material, first);
}

TEST_F(AppearanceTest, AnUnknownOutfitLeavesThatSlotEmptyButStillDressesTheHat) {
  Dress();
  LogCapture log;
  // This skin is not in the catalogue list. Its outfit has no part and its hat has one, so the two
  // slots must be handled independently.
  skins->SetChanged(Skin("Odd", "suit_missing", "crown", {1, 1, 0, 1}, 0, true));
  EXPECT_TRUE(Shown(model.outfits).empty());
  EXPECT_EQ(Shown(model.hats), std::vector<std::string>{"crown"});
  EXPECT_TRUE(log.Contains("Cannot found outfit with id 'suit_missing'"));
}

TEST_F(AppearanceTest, BeforeTheDataHasLoadedNothingIsShown) {
  Dress(false);
  LogCapture log;
  skins->SetChanged(skins->list[0]);
  weapons->SetChanged(weapons->list[1]);
  EXPECT_TRUE(Shown(model.outfits).empty());
  EXPECT_TRUE(Shown(model.hats).empty());
  EXPECT_TRUE(Shown(model.weapons).empty());
  EXPECT_TRUE(log.Contains("Cannot found outfit with id 'suit_basic'"));
  EXPECT_TRUE(log.Contains("Cannot found weapon with id 'knife'"));
}

TEST_F(AppearanceTest, TwoPartsWithOneNameAreReported) {
  LogCapture log;
  Dress(false);
  // Added after the components are set up but before OnLoaded, because the names are compared when
  // the data is announced.
  skin->hats.push_back(world.scene().CreateGameObject("cap", &model.mesh->transform()));
  DataManager::OnLoaded.Invoke(DataManager::gameData);
  EXPECT_TRUE(log.Contains("Two hat parts are named 'cap'"));
}

TEST_F(AppearanceTest, TheShadowLeavesForTheResultScreenAndTheShopAndComesBackAfter) {
  Dress();
  struct Step {
    GameState state;
    bool shadow;
  };
  // One continuous walk, each state entered from the one before. The returns to Idle show that the
  // shadow comes back after the shop and after the result.
  const Step steps[] = {{GameState::Idle, true}, {GameState::InShop, false}, {GameState::Idle, true},
                        {GameState::Init, true}, {GameState::Play, true},    {GameState::GameOver, false},
                        {GameState::Idle, true}};
  for (const Step& s : steps) {
    GameStateManager::SetCurrentState(s.state);
    EXPECT_EQ(model.shadow->activeSelf(), s.shadow) << GameStateName(s.state);
  }
}

TEST_F(AppearanceTest, VentTripsHideTheModelAndTheMenusBringItBack) {
  Dress();
  EventDispatcher::Instance().PostEvent(EventID::OnMeshTurn, Payload(false));
  EXPECT_FALSE(model.mesh->activeSelf());
  EventDispatcher::Instance().PostEvent(EventID::OnMeshTurn, Payload(true));
  EXPECT_TRUE(model.mesh->activeSelf());
  // Hidden again, so the two state changes that follow start from a model that is out of sight.
  EventDispatcher::Instance().PostEvent(EventID::OnMeshTurn, Payload(false));
  GameStateManager::SetCurrentState(GameState::Play);
  EXPECT_FALSE(model.mesh->activeSelf()) << "play does not undo a vent trip";
  GameStateManager::SetCurrentState(GameState::Init);
  EXPECT_TRUE(model.mesh->activeSelf()) << "a new stage shows the model";
}

TEST_F(AppearanceTest, AnInactiveWeaponHolderKeepsTheOldWeaponUntilTheNextChange) {
  Dress();
  weapons->SetChanged(weapons->list[0]);
  weapon->gameObject()->SetActive(false);
  // The change passes the inactive holder by, and switching the holder on again does not catch up:
  // "hands" stays until another change arrives.
  weapons->SetChanged(weapons->list[2]);
  weapon->gameObject()->SetActive(true);
  EXPECT_EQ(Shown(model.weapons), std::vector<std::string>{"hands"});
  weapons->SetChanged(weapons->list[1]);
  EXPECT_EQ(Shown(model.weapons), std::vector<std::string>{"knife"});
}

// The impostor made from its template, dressed from the catalogues shipped with the game.
class DressedImpostorTest : public ShopTest {
 protected:
  // Replaces the catalogues of the base fixture with the packaged ones. The impostor is built
  // before OnLoaded is invoked, so its components are there to receive it.
  void SetUp() override {
    ShopTest::SetUp();
    GameObject* data = world.scene().CreateGameObject("DataManager");
    // The object is inactive before the component is added, and loading on start is off, so the
    // catalogues come from the explicit call below.
    data->SetActive(false);
    auto* manager = data->AddComponent<DataManager>();
    manager->loadOnStart = false;
    ASSERT_TRUE(manager->LoadPackagedCatalogues());
    DataManager::SkinsAsset = manager->skinsAsset;
    DataManager::WeaponsAsset = manager->weaponsAsset;
    player = ImpostorTemplate::Build(world.scene());
    ASSERT_NE(player->GetComponent<CharacterSkin>(), nullptr);
    ASSERT_NE(player->GetComponent<CharacterWeapon>(), nullptr);
    parts = player->GetComponent<ImpostorParts>();
    DataManager::OnLoaded.Invoke(DataManager::gameData);
  }
  PlayerController* player = nullptr;
  ImpostorParts* parts = nullptr;
};

TEST_F(DressedImpostorTest, EverySkinAndWeaponOfTheGameFindsItsModelParts) {
  // An empty list would let the loop pass without checking a single skin.
  ASSERT_FALSE(DataManager::SkinsAsset->list.empty());
  for (const auto& skin : DataManager::SkinsAsset->list) {
    LogCapture log;
    DataManager::SkinsAsset->SetChanged(skin);
    EXPECT_FALSE(log.Contains("Cannot found")) << skin->id;
    // Exactly one outfit and one hat must show, so a packaged skin needs a matching part for both.
    // Unlike the small test catalogue, a skin without a hat fails here.
    EXPECT_EQ(Shown(parts->outfits), std::vector<std::string>{skin->outfitId}) << skin->id;
    EXPECT_EQ(Shown(parts->hats), std::vector<std::string>{skin->hatId}) << skin->id;
    for (MeshRenderer* body : parts->skinMeshes) EXPECT_EQ(body->material->color, skin->bodyMat) << skin->id;
  }
  for (const auto& weapon : DataManager::WeaponsAsset->list) {
    LogCapture log;
    DataManager::WeaponsAsset->SetChanged(weapon);
    EXPECT_FALSE(log.Contains("Cannot found")) << weapon->id;
    EXPECT_EQ(Shown(parts->weapons), std::vector<std::string>{weapon->weaponId}) << weapon->id;
  }
}

TEST_F(DressedImpostorTest, WeaponsInTheShopPlayTheirAttackEachTimeButNotOutsideIt) {
  const auto& list = DataManager::WeaponsAsset->list;
  ASSERT_GE(list.size(), 2u);
  GameStateManager::SetCurrentState(GameState::Idle);
  DataManager::WeaponsAsset->Current(list[1]);
  Steps(2);
  EXPECT_FALSE(player->IsAttacking()) << "equipping outside the shop plays nothing";
  GameStateManager::SetCurrentState(GameState::InShop);
  // The second round previews list[1], the weapon already equipped above, so a preview must play
  // for the current weapon as well.
  for (int round = 0; round < 2; ++round) {
    DataManager::WeaponsAsset->SetChanged(list[round]);
    Steps(2);
    EXPECT_TRUE(player->IsAttacking()) << "preview " << round;
    // The attack has to end before the next round, or its check could be met by the attack still
    // running from this one.
    Steps(120);  // the attack plays out
    EXPECT_FALSE(player->IsAttacking()) << "preview " << round;
  }
}

}  // namespace
}  // namespace lurk::shoptest
