/*
 * Drives both shop popups through their real buttons and checks what reaches the catalogue, the
 * profile, the events and the notices. The fixture builds the popups on a canvas and records skin
 * changes and skin purchases; a test then fills the shops, opens one, presses buttons and often
 * closes it again. Fills and animations advance only as the world steps, so the helpers step a
 * fixed number of frames before anything is checked. The catalogues are shared with the shops, so
 * tests read results straight from the skin and weapon lists.
 */
#include "ShopFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/screens/CoinManager.h"
#include "game/shop/ShopBalance.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/ShopPopup.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIManager.h"

namespace lurk::shoptest {
namespace {

// A missing button counts as not visible, and only the button's own active flag is read, so this
// also works while the shop itself is hidden.
bool Visible(Button* b) { return b != nullptr && b->gameObject()->activeSelf(); }

class ShopPopupTest : public ShopTest {
 protected:
  // The base class announces the starting skin before the listener below exists, so skinEvents
  // starts out empty.
  void SetUp() override {
    ShopTest::SetUp();
    canvas = world.scene().CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIManager>();
    skinShop = BuildSkinPopup(canvas);
    weaponShop = BuildWeaponPopup(canvas);
    SkinsAsset::OnChanged.Add(SkinsAsset::DataChangedEvent::Callback(
        this,
        [this](const SkinsAsset::Item& item, const SkinsAsset::ItemList&) { skinEvents.push_back(item); }));
    EventDispatcher::Instance().RegisterListener(EventID::OnUISkinBuy,
                                                 EventCallback(this, [this](const Payload& p) {
                                                   // The payload is typed: Get yields null for anything
                                                   // but a skin pointer, and such an event is not
                                                   // recorded.
                                                   if (const auto* s = p.Get<std::shared_ptr<SkinData>>())
                                                     bought.push_back((*s)->id);
                                                 }));
    // Goes Idle only once both popups exist; the step after it lets the new components start.
    GameStateManager::SetCurrentState(GameState::Idle);
    Steps(1);
  }
  // Fills both shops to the end (one button a frame).
  void FillAll() {
    // The first button appears during the call itself and the others follow one per step. Both
    // fills run side by side, so 4 + 3 + 1 = 8 steps are more than the three that the skins still
    // need.
    skinShop->DoFillData();
    weaponShop->DoFillData();
    Steps(static_cast<int>(skins->list.size() + weapons->list.size()) + 1);
  }
  // A failed ASSERT leaves only this helper; the calling test carries on.
  void OpenSkins() {
    skinShop->Show();
    Steps(40);
    ASSERT_EQ(skinShop->anim->Status(), UIAnimStatus::IsShow);
  }
  // What the flow does on Idle: hide both shops.
  void Close() {
    // The state goes Idle before the shops hide, and the frames let the slide-out finish. A shop
    // that is already hidden takes the extra Hide without effect, so tests need not say which one
    // is open.
    GameStateManager::Idle();
    skinShop->Hide();
    weaponShop->Hide();
    Steps(40);
  }

  GameObject* canvas = nullptr;
  PopupSkin* skinShop = nullptr;
  PopupWeapon* weaponShop = nullptr;
  // Holds every announced skin in order, whether it came from a preview, a purchase or the return
  // to the equipped skin on closing.
  std::vector<SkinsAsset::Item> skinEvents;
  std::vector<std::string> bought;
};

TEST_F(ShopPopupTest, ThePoolsHoldTwentySkinButtonsAndTenWeaponButtons) {
  ASSERT_NE(skinShop->pool(), nullptr);
  ASSERT_NE(weaponShop->pool(), nullptr);
  EXPECT_EQ(skinShop->pool()->readyCount(), 20);
  EXPECT_EQ(weaponShop->pool()->readyCount(), 10);
  EXPECT_FALSE(skinShop->gameObject()->activeSelf()) << "the shops start hidden";
}

TEST_F(ShopPopupTest, AFillBuildsOneButtonPerFrameInCatalogueOrder) {
  skinShop->DoFillData();
  // The first count is taken before any step, to show that the call itself already builds one
  // button.
  std::vector<std::size_t> counts{skinShop->allSkins.size()};
  for (int i = 0; i < 5; ++i) {
    world.Step();
    counts.push_back(skinShop->allSkins.size());
  }
  // One button at once, then one more in each of three frames; the last two frames show that the
  // fill stops at the end of the catalogue.
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4, 4, 4}));
  for (std::size_t i = 0; i < skins->list.size(); ++i)
    EXPECT_EQ(skinShop->allSkins[i]->currSkinData, skins->list[i]);
  EXPECT_EQ(skinShop->pool()->spawnedCount(), 4);
  EXPECT_EQ(skinShop->currentSkinData, skins->list[0]);
}

TEST_F(ShopPopupTest, AGrownCatalogueRebuildsEveryButtonAndAnUnchangedOneOnlyRefreshes) {
  FillAll();
  // Keeps the button pointers, so the comparison after the second fill proves that the buttons
  // were reused and not merely rebuilt alike.
  const std::vector<UISkinBtn*> before = skinShop->allSkins;
  FillAll();
  EXPECT_EQ(skinShop->allSkins, before) << "same count: the same buttons, refreshed";
  // Only the number of entries changes, from 4 to 5, and that is enough to cause a rebuild.
  skins->list.push_back(Skin("Gold", "suit_basic", "crown", {1, 0.8f, 0, 1}, 300, false));
  FillAll();
  ASSERT_EQ(skinShop->allSkins.size(), 5u);
  // Had the four old buttons stayed out, the pool would count nine.
  EXPECT_EQ(skinShop->pool()->spawnedCount(), 5) << "old buttons went back to the pool";
  EXPECT_EQ(skinShop->allSkins[4]->currSkinData->id, "Gold");
}

TEST_F(ShopPopupTest, TheSkinFillMakesOnlyTheCurrentSkinSelectedAndTheWeaponFillKeepsTheFlags) {
  // Red is still the cached current skin, so the skin fill clears this flag. The weapon fill
  // trusts the flags instead: with Hands and Pistol both marked, the later one wins.
  skins->list[2]->isSelected = true;  // a stale flag from an old save
  weapons->list[2]->isSelected = true;
  FillAll();
  EXPECT_FALSE(skins->list[2]->isSelected);
  EXPECT_TRUE(skins->list[0]->isSelected);
  EXPECT_TRUE(weapons->list[2]->isSelected);
  EXPECT_EQ(weaponShop->currentWeaponData, weapons->list[2]) << "the last selected weapon in catalogue order";
}

TEST_F(ShopPopupTest, EachButtonShowsPriceEquipOrEquippedByItsState) {
  FillAll();
  struct Case {
    std::size_t item;
    bool gold, equip, equipped;
    const char* price;
  };
  // One row per skin; at most one of the three buttons shows. The price text is filled in even
  // where the coin button is hidden, hence "0" for Red, and Ad shows its 3 videos on the same
  // button.
  const Case cases[] = {{0, false, false, true, "0"},
                        {1, true, false, false, "100"},
                        {2, true, false, false, "250"},
                        {3, true, false, false, "3"}};
  for (const Case& c : cases) {
    UISkinBtn* b = skinShop->allSkins[c.item];
    EXPECT_EQ(Visible(b->btnGold), c.gold) << c.item;
    EXPECT_EQ(Visible(b->btnEquipe), c.equip) << c.item;
    EXPECT_EQ(Visible(b->btnEquiped), c.equipped) << c.item;
    EXPECT_EQ(b->txtGold->text(), c.price) << c.item;
  }
  // An unlocked weapon that is not in use offers to equip it; equipping moves the marker.
  UIWeaponBtn* pistol = weaponShop->allWeapons[2];
  EXPECT_TRUE(Visible(pistol->btnEquipe));
  weaponShop->Show();
  Steps(40);
  // Equipping Pistol must also turn the Hands button back to "equip", so a press refreshes the
  // whole list and not just the tapped button.
  pistol->btnEquipe->Press();
  EXPECT_EQ(weapons->Current(), weapons->list[2]);
  EXPECT_TRUE(Visible(pistol->btnEquiped));
  EXPECT_TRUE(Visible(weaponShop->allWeapons[0]->btnEquipe)) << "every button refreshed";
}

TEST_F(ShopPopupTest, BuyingWithExactlyEnoughCoinsSpendsThemAllAndEquipsTheItem) {
  FillAll();
  OpenSkins();
  // Equal to the price of Blue: this is the boundary where a purchase must still go through and
  // leave 0.
  SetCoins(100);
  UISkinBtn* blue = skinShop->allSkins[1];
  blue->btnGold->Press();
  EXPECT_EQ(user().totalCoin(), 0);
  EXPECT_TRUE(skins->list[1]->isUnlocked);
  EXPECT_EQ(skins->Current(), skins->list[1]);
  EXPECT_EQ(bought, std::vector<std::string>{"Blue"});
  EXPECT_TRUE(Visible(blue->btnEquiped));
  EXPECT_FALSE(Visible(blue->btnGold));
  // The balance is found among the popup's children, so the check covers the label the player sees
  // and not just the stored coins.
  const ShopBalance* balance = skinShop->gameObject()->GetComponentInChildren<ShopBalance>();
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->label->text(), "0") << "the shown balance follows the purchase";
  // Closing keeps the bought skin on.
  Close();
  EXPECT_EQ(skins->Current(), skins->list[1]);
  // The last change announced must be Blue; a close that treated it as a mere preview would have
  // announced Red.
  EXPECT_EQ(skinEvents.back(), skins->list[1]);
  EXPECT_TRUE(skins->list[1]->isSelected);
  EXPECT_FALSE(skins->list[0]->isSelected);
}

TEST_F(ShopPopupTest, PurchasesThatCannotGoThroughChangeNothing) {
  FillAll();
  OpenSkins();
  struct Case {
    const char* what;
    std::size_t item;
    int coins;
    int toasts;
  };
  // Blue costs 100, so 99 coins fall short and raise the toast. In the other two rows 500 coins
  // would cover the price, so the refusal comes from ownership or from the unlock type, and
  // neither raises a toast.
  const Case cases[] = {
      {"one coin short", 1, 99, 1}, {"already owned", 0, 500, 0}, {"priced in videos, not coins", 3, 500, 0}};
  for (const Case& c : cases) {
    SetCoins(c.coins);
    const int toastsBefore = Toasts("Not enough money!");
    const bool wasUnlocked = skins->list[c.item]->isUnlocked;
    skinEvents.clear();
    // Calls the handler directly, since the owned skin has no visible buy button to press; the
    // handler has to refuse by itself.
    skinShop->allSkins[c.item]->Ins_OnBuy();
    EXPECT_EQ(user().totalCoin(), c.coins) << c.what;
    EXPECT_EQ(skins->list[c.item]->isUnlocked, wasUnlocked) << c.what;
    EXPECT_EQ(skins->Current(), skins->list[0]) << c.what;
    EXPECT_EQ(Toasts("Not enough money!") - toastsBefore, c.toasts) << c.what;
    EXPECT_TRUE(skinEvents.empty()) << c.what;
  }
  EXPECT_TRUE(bought.empty());
}

TEST_F(ShopPopupTest, APreviewedLockedSkinIsPutBackWhenTheShopCloses) {
  FillAll();
  OpenSkins();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::InShop);
  // Green is locked. The tap changes what the model shows and what the shop holds as current, but
  // not the equipped skin.
  skinShop->allSkins[2]->btnPreview->Press();
  ASSERT_EQ(skinEvents.size(), 1u);
  EXPECT_EQ(skinEvents.back(), skins->list[2]) << "the model shows the tapped skin";
  EXPECT_EQ(skins->Current(), skins->list[0]) << "a preview equips nothing";
  EXPECT_EQ(skinShop->currentSkinData, skins->list[2]);
  Close();
  // Exactly two events: the tap, then the return to Red when the shop closes.
  ASSERT_EQ(skinEvents.size(), 2u);
  EXPECT_EQ(skinEvents.back(), skins->list[0]) << "back to the equipped skin";
  EXPECT_TRUE(skins->list[0]->isSelected);
  EXPECT_FALSE(skins->list[2]->isSelected);
  EXPECT_EQ(skinShop->currentSkinData, nullptr);
  EXPECT_EQ(skinShop->anim->Status(), UIAnimStatus::IsHide);
}

TEST_F(ShopPopupTest, TappingTheEquippedSkinAndClosingRaisesNoExtraChange) {
  FillAll();
  OpenSkins();
  skinShop->allSkins[0]->btnPreview->Press();
  // The tap is announced even though Red is already worn. Closing then finds nothing to put back,
  // so the count stays at one.
  EXPECT_EQ(skinEvents.size(), 1u);
  Close();
  EXPECT_EQ(skinEvents.size(), 1u);
}

// A player without a back key would be stuck in a shop that stayed open after going Idle.
TEST_F(ShopPopupTest, BackDuringTheShowAnimationClosesTheShopOnceItIsIn) {
  FillAll();
  skinShop->Show();
  world.Step();
  ASSERT_EQ(skinShop->anim->Status(), UIAnimStatus::IsAnimationShow);
  // Back only moves the state to Idle here; the Hide that follows stands in for the flow that
  // reacts to it. It arrives in the middle of the animation and has to wait until the show has
  // ended.
  skinShop->btnBack->Press();
  skinShop->Hide();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
  // Twice the usual 40 frames, to cover the rest of the show and then the whole hide.
  Steps(80);
  EXPECT_EQ(skinShop->anim->Status(), UIAnimStatus::IsHide);
}

TEST_F(ShopPopupTest, TheVideoButtonPaysCoinsOnlineAndExplainsOffline) {
  // The manager must exist before the video button is pressed, as the reward goes through it.
  world.scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>()->adNetWork =
      AdMobile::AD_NETWORK_1;
  FillAll();
  OpenSkins();
  // The "+" stays readable beside the figure (a tiny one read as ".200").
  const Text* label = skinShop->coinGetWatchAVideoStatus;
  // The plus sign is set at 0.8 of the label's font size, cut to a whole number: a font size of 50
  // would give 40. The check of at least 32 below therefore needs a font size of 40 or more.
  EXPECT_EQ(label->text(), "<size=" + std::to_string(static_cast<int>(label->fontSize * 0.8f)) + ">+</size>" +
                               std::to_string(CoinManager::CoinByAds));
  EXPECT_GE(label->fontSize * 0.8f, 32.0f);
  SetCoins(10);
  skinShop->coinGetWatchAVideoButton->Press();
  EXPECT_EQ(user().totalCoin(), 10 + CoinManager::CoinByAds);
  Reachability::SetOverride(NetworkReachability::NotReachable);
  skinShop->coinGetWatchAVideoButton->Press();
  EXPECT_EQ(user().totalCoin(), 10 + CoinManager::CoinByAds) << "no video is asked for offline";
  // Exactly one message also proves that the online press raised none.
  ASSERT_EQ(notices->Messages().size(), 1u);
  const auto m = notices->Messages().front();
  EXPECT_EQ(m.title, "Connection Error");
  EXPECT_EQ(m.text, "Failed to connect to server. Please check your internet connection and try again!");
  EXPECT_EQ(m.confirm, "Okie");
  EXPECT_EQ(m.cancel, "Cancel");
}

}  // namespace
}  // namespace lurk::shoptest
