// A small shop world: the state machine, a skin catalogue of four and a weapon catalogue of three
// in the data layer, a profile with coins, the notice board recorded, and an impostor model with
// named outfit, hat and weapon parts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Reachability.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "game/ads/ServiceNotices.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserData.h"
#include "support/FakeServices.h"

namespace lurk::shoptest {

// Builds one catalogue entry, with the id doubling as the display name. The selection flag is not
// set here, so a caller marks the equipped entry itself. The price counts coins under Gold and
// videos under Ads, and a test that gives no type gets a coin price.
inline std::shared_ptr<SkinData> Skin(const std::string& id, const std::string& outfit,
                                      const std::string& hat, glm::vec4 colour, int price, bool unlocked,
                                      UnlockType type = UnlockType::Gold) {
  auto s = std::make_shared<SkinData>();
  s->id = id;
  s->name = id;
  s->outfitId = outfit;
  s->hatId = hat;
  s->bodyMat = colour;
  s->unlockPrice = price;
  s->unlockType = type;
  s->isUnlocked = unlocked;
  return s;
}

// The part name lands in weaponId and matches the default weapon names of BuildModel, while the id
// is what the purchase events report. The unlock type is fixed to Gold, so no weapon here is paid
// for with videos.
inline std::shared_ptr<WeaponData> Weapon(const std::string& id, const std::string& part, AttackType attack,
                                          int price, bool unlocked) {
  auto w = std::make_shared<WeaponData>();
  w->id = id;
  w->name = id;
  w->weaponId = part;
  w->attackData.attackType = attack;
  w->unlockPrice = price;
  w->unlockType = UnlockType::Gold;
  w->isUnlocked = unlocked;
  return w;
}

class ShopTest : public ::testing::Test {
 protected:
  // Derived fixtures call this before they build any popup, so the state machine and the
  // catalogues are in place by then.
  void SetUp() override {
    ServiceNotices::Install(notices);
    // Pins the network state so that results do not depend on the machine; a test that needs to be
    // offline overrides it again.
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();

    skins = std::make_shared<SkinsAsset>();
    // Each entry stands for one case: Red is owned and worn, Blue and Green are locked at 100 and
    // 250 coins, and Ad is locked behind 3 videos, so coins cannot buy it.
    skins->list = {Skin("Red", "suit_basic", "cap", {0.8f, 0.1f, 0.1f, 1}, 0, true),
                   Skin("Blue", "suit_overall", "", {0.1f, 0.2f, 0.9f, 1}, 100, false),
                   Skin("Green", "suit_cloak", "crown", {0.1f, 0.8f, 0.2f, 1}, 250, false),
                   Skin("Ad", "suit_basic", "cap", {0.5f, 0.5f, 0.5f, 1}, 3, false, UnlockType::Ads)};
    skins->list[0]->isSelected = true;
    weapons = std::make_shared<WeaponsAsset>();
    // Pistol is unlocked but not selected, which makes it the entry that offers to be equipped;
    // Knife is the locked one, at 150 coins.
    weapons->list = {Weapon("Hands", "hands", AttackType::Normal, 0, true),
                     Weapon("Knife", "knife", AttackType::Knife, 150, false),
                     Weapon("Pistol", "pistol", AttackType::Pistol, 250, true)};
    weapons->list[0]->isSelected = true;
    // The data layer gets the same shared objects the fixture holds, so a test that edits
    // skins->list or weapons->list changes what the shops read.
    DataManager::SkinsAsset = skins;
    DataManager::WeaponsAsset = weapons;
    // A new profile for each test keeps coins from carrying over.
    DataManager::gameData = std::make_shared<GameData>();
    // As at start-up: the data manager announces the current skin and weapon, which caches them.
    skins->Current();
    weapons->Current();
  }
  // Undoes the two process-wide overrides. The catalogues stay in DataManager until the next SetUp
  // replaces them.
  void TearDown() override {
    ServiceNotices::Install(nullptr);
    Reachability::ClearOverride();
  }

  UserData& user() { return *DataManager::gameData->user; }
  void SetCoins(int coins) { user().totalCoin(coins); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  // Counts exact matches over the whole recording, so a test that raises several toasts compares
  // the count before and after a step.
  int Toasts(const std::string& text) const {
    int n = 0;
    for (const auto& t : notices->Toasts()) n += t.text == text ? 1 : 0;
    return n;
  }

  // An impostor model: outfit, hat and weapon parts under their groups, a body mesh and a shadow.
  struct Model {
    GameObject* root = nullptr;
    GameObject* mesh = nullptr;
    GameObject* shadow = nullptr;
    std::vector<GameObject*> outfits, hats, weapons;
    MeshRenderer* body = nullptr;
  };
  // The default ids repeat the part names used by the two catalogues. All the parts hang directly
  // from Mesh, next to the body renderer, while Shadow hangs from the root.
  Model BuildModel(const std::vector<std::string>& outfitIds = {"suit_basic", "suit_overall", "suit_cloak"},
                   const std::vector<std::string>& hatIds = {"cap", "crown"},
                   const std::vector<std::string>& weaponIds = {"hands", "knife", "pistol"}) {
    Scene& scene = world.scene();
    Model m;
    m.root = scene.CreateGameObject("Impostor");
    m.mesh = scene.CreateGameObject("Mesh", &m.root->transform());
    m.shadow = scene.CreateGameObject("Shadow", &m.root->transform());
    m.body =
        m.mesh->AddComponent<MeshRenderer>(ProceduralMesh::Capsule(), Material::Make({1, 1, 1, 1}, "Body"));
    for (const auto& id : outfitIds) m.outfits.push_back(scene.CreateGameObject(id, &m.mesh->transform()));
    for (const auto& id : hatIds) m.hats.push_back(scene.CreateGameObject(id, &m.mesh->transform()));
    for (const auto& id : weaponIds) m.weapons.push_back(scene.CreateGameObject(id, &m.mesh->transform()));
    return m;
  }
  // Names come back in the order of the list passed in. Only a part's own active flag is read, so
  // a part under a switched-off parent still counts as shown.
  static std::vector<std::string> Shown(const std::vector<GameObject*>& parts) {
    std::vector<std::string> out;
    for (GameObject* p : parts)
      if (p->activeSelf()) out.push_back(p->name);
    return out;
  }

  World world;
  std::shared_ptr<testing::FakeNotices> notices = std::make_shared<testing::FakeNotices>();
  std::shared_ptr<SkinsAsset> skins;
  std::shared_ptr<WeaponsAsset> weapons;
};

}  // namespace lurk::shoptest
