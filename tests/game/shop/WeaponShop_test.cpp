// The weapon shop, which keeps the catalogue's own selection flags: buying with exactly enough
// coins, a previewed weapon put back on close, and the equipped weapon tapped without a change.
#include <vector>

#include "ShopFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/ShopPopup.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIManager.h"

namespace lurk::shoptest {
namespace {

class WeaponShopTest : public ShopTest {
 protected:
  // Leaves the weapon shop filled, fully open and with no recorded changes, so each test begins at
  // its first tap.
  void SetUp() override {
    ShopTest::SetUp();
    GameObject* canvas = world.scene().CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIManager>();
    shop = BuildWeaponPopup(canvas);
    WeaponsAsset::OnChanged.Add(WeaponsAsset::DataChangedEvent::Callback(
        this,
        [this](const WeaponsAsset::Item& item, const WeaponsAsset::ItemList&) { changes.push_back(item); }));
    EventDispatcher::Instance().RegisterListener(EventID::OnUIWeaponBuy,
                                                 EventCallback(this, [this](const Payload& p) {
                                                   if (const auto* w = p.Get<std::shared_ptr<WeaponData>>())
                                                     bought.push_back((*w)->id);
                                                 }));
    // Listens for skin purchases only to show that buying a weapon raises none.
    EventDispatcher::Instance().RegisterListener(EventID::OnUISkinBuy,
                                                 EventCallback(this, [this](const Payload&) { ++skinBuys; }));
    GameStateManager::SetCurrentState(GameState::Idle);
    Steps(1);
    shop->DoFillData();
    Steps(static_cast<int>(weapons->list.size()) + 1);
    shop->Show();
    Steps(40);
    ASSERT_EQ(shop->anim->Status(), UIAnimStatus::IsShow);
    // Drops whatever filling and opening announced, so the counts in the tests start from zero.
    changes.clear();
  }
  // Goes Idle first and then hides, as the flow does, and waits for the slide-out, during which a
  // preview is put back.
  void Close() {
    GameStateManager::Idle();
    shop->Hide();
    Steps(40);
  }
  PopupWeapon* shop = nullptr;
  std::vector<WeaponsAsset::Item> changes;
  std::vector<std::string> bought;
  int skinBuys = 0;
};

TEST_F(WeaponShopTest, BuyingWithExactlyEnoughCoinsLeavesNothingAndKeepsTheWeaponAfterClosing) {
  // Exactly the price of Knife, so the purchase must go through and leave 0.
  SetCoins(150);
  shop->allWeapons[1]->btnGold->Press();
  EXPECT_EQ(user().totalCoin(), 0);
  EXPECT_TRUE(weapons->list[1]->isUnlocked);
  EXPECT_EQ(weapons->Current(), weapons->list[1]);
  EXPECT_EQ(bought, std::vector<std::string>{"Knife"}) << "one weapon purchase event";
  EXPECT_EQ(skinBuys, 0) << "a weapon is not a skin purchase";
  Close();
  EXPECT_EQ(weapons->Current(), weapons->list[1]);
  // This shop reads the flags of the catalogue, so the mark has to move from Hands to Knife and
  // must not be left on both.
  EXPECT_TRUE(weapons->list[1]->isSelected);
  EXPECT_FALSE(weapons->list[0]->isSelected);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), weapons->list[1]) << "the model keeps the bought weapon";
}

TEST_F(WeaponShopTest, APreviewIsPutBackOnCloseAndTheEquippedWeaponTappedChangesNothing) {
  // Pistol is already unlocked, yet a tap on its preview still does not equip it; only the equip
  // button would.
  shop->allWeapons[2]->btnPreview->Press();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes.back(), weapons->list[2]);
  EXPECT_EQ(weapons->Current(), weapons->list[0]) << "a preview equips nothing";
  Close();
  // The first change is the tap on Pistol, the second the return to Hands.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes.back(), weapons->list[0]) << "back to the equipped weapon";
  EXPECT_TRUE(weapons->list[0]->isSelected);
  EXPECT_FALSE(weapons->list[2]->isSelected);

  shop->Show();
  Steps(40);
  // Opening the shop again may announce changes of its own, so they are cleared before the tap is
  // counted.
  changes.clear();
  shop->allWeapons[0]->btnPreview->Press();
  Close();
  // Hands is both tapped and equipped, so closing has nothing to put back and adds no second
  // change.
  EXPECT_EQ(changes.size(), 1u) << "only the tap itself";
}

}  // namespace
}  // namespace lurk::shoptest
