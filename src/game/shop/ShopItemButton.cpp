/*
 * Drives one shop item for either catalogue. FillData stores the item and draws it, and Awake ties
 * the buttons to preview, equip and buy. Those handlers change the catalogue rather than the
 * widgets: its change event reaches OnCatalogueChanged in the active buttons, and each redraws
 * from its stored item.
 */
#include "game/shop/ShopItemButton.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ServiceNotices.h"
#include "game/core/EventDispatcher.h"
#include "game/data/UserData.h"
#include "game/look/FigurePortrait.h"
#include "game/screens/CoinManager.h"
#include "game/shop/ShopKind.h"

namespace lurk {

namespace {
void SetShown(Button* button, bool shown) {
  if (button != nullptr) button->gameObject()->SetActive(shown);
}
}  // namespace

template <typename Asset>
void ShopItemButton<Asset>::Awake() {
  if (btnPreview != nullptr) btnPreview->onClick.SetListener([this] { Ins_OnSelected(); });
  if (btnEquipe != nullptr) btnEquipe->onClick.SetListener([this] { Ins_OnEquipe(); });
  if (btnGold != nullptr) btnGold->onClick.SetListener([this] { Ins_OnBuy(); });
}

template <typename Asset>
void ShopItemButton<Asset>::OnEnable() {
  Asset::OnChanged.Add(typename Asset::DataChangedEvent::Callback(this, &ShopItemButton::OnCatalogueChanged));
}

template <typename Asset>
void ShopItemButton<Asset>::OnDisable() {
  Asset::OnChanged.RemoveAllOf(this);
}

template <typename Asset>
void ShopItemButton<Asset>::OnDestroy() {
  // Repeats the removal in OnDisable, so destruction does not rely on a disable having come first.
  Asset::OnChanged.RemoveAllOf(this);
}

template <typename Asset>
void ShopItemButton<Asset>::OnCatalogueChanged(const Item&, const typename Asset::ItemList&) {
  // Hands over the stored item itself; the assignment in FillData then changes nothing, and the
  // redraw picks up the item's current flags.
  if (currData) FillData(currData);
}

template <typename Asset>
void ShopItemButton<Asset>::FillData(const Item& data) {
  currData = data;
  if (!data) return;
  // Named after its item, so a scripted session can tap "…/Items/Skin_Azure/Picture".
  if (gameObject()->name != data->id) gameObject()->name = data->id;
  // The three conditions exclude each other. A locked item shows its price even if it is marked
  // selected.
  SetShown(btnEquipe, data->isUnlocked && !data->isSelected);
  SetShown(btnEquiped, data->isUnlocked && data->isSelected);
  SetShown(btnGold, !data->isUnlocked);
  if (txtGold != nullptr) txtGold->SetText(std::to_string(data->unlockPrice));
  Paint(data);
}

template <typename Asset>
void ShopItemButton<Asset>::Paint(const Item& data) {
  if (txtName != nullptr) txtName->SetText(data->name);
  // Chosen at compile time: the branch not taken is dropped for that asset, so each may use fields
  // that only its own item type has.
  if constexpr (ShopKind<Asset>::kFigures) {
    if (imgMain != nullptr) {  // the figure in the skin's colour, outfit and hat
      FigureDress dress;
      dress.body = data->bodyMat;
      dress.outfit = data->outfitId;
      dress.hat = data->hatId;
      imgMain->sprite = FigurePortrait::Picture(dress, 192);
      imgMain->color = glm::vec4(1.0f);
    }
  } else {
    // The plate is lighter for an unlocked weapon and darker for a locked one.
    if (imgMain != nullptr)
      imgMain->color =
          data->isUnlocked ? glm::vec4(0.5f, 0.56f, 0.68f, 1.0f) : glm::vec4(0.34f, 0.38f, 0.48f, 1.0f);
    if (imgWeapon != nullptr) {
      imgWeapon->sprite = FigurePortrait::WeaponPicture(data->weaponId, 192);
      imgWeapon->color = glm::vec4(1.0f);
    }
  }
}

template <typename Asset>
void ShopItemButton<Asset>::Ins_OnSelected() {
  Asset* catalogue = ShopKind<Asset>::Catalogue();
  if (catalogue == nullptr || !currData) return;
  // Announces the item without making it current, so a locked item can be tried on too.
  catalogue->SetChanged(currData);
  // Calling an empty std::function throws, so a caller may clear the callback without harm.
  if (OnSelected) OnSelected(currData);
}

template <typename Asset>
void ShopItemButton<Asset>::Ins_OnEquipe() {
  Asset* catalogue = ShopKind<Asset>::Catalogue();
  if (catalogue == nullptr || !currData) return;
  catalogue->Current(currData);
}

template <typename Asset>
void ShopItemButton<Asset>::Ins_OnBuy() {
  Asset* catalogue = ShopKind<Asset>::Catalogue();
  UserData* user = DataManager::UserData();
  if (catalogue == nullptr || user == nullptr || !currData) return;
  // Does not rely on the price button being hidden: a second tap after a purchase finds the item
  // unlocked and spends nothing. Items with another unlock type can't be bought with coins.
  if (currData->isUnlocked || currData->unlockType != UnlockType::Gold) return;
  // The exact price is enough: at 500, a balance of 499 is refused and 500 goes through.
  if (user->totalCoin() < currData->unlockPrice) {
    ServiceNotices::Current().ShowToast("Not enough money!", ServiceToastKind::Normal, 3.0f);
    return;
  }
  // Keep the item alive through the listeners below, whatever they do with this button.
  const Item bought = currData;
  CoinManager::Add(-bought->unlockPrice, nullptr, nullptr);
  // Unlocked before it becomes current, because the buttons redraw on that change and would
  // otherwise still show the price. Buying therefore also equips.
  bought->isUnlocked = true;
  catalogue->Current(bought);
  // Posted last, so its listeners find the item paid for, unlocked and current.
  PostEvent(this, ShopKind<Asset>::kBuyEvent, Payload(bought));
}

// The member bodies are visible only in this file, so each catalogue needs its instantiation here,
// matching the extern declarations in the header. A third shop would need both lines.
template class ShopItemButton<SkinsAsset>;
template class ShopItemButton<WeaponsAsset>;

}  // namespace lurk
