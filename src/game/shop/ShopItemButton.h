// One item of a shop list (a skin or a weapon): its picture and name, and one of three controls —
// the price button while the item is locked, the equip button once it is unlocked, the equipped
// marker on the item in use. Tapping the picture previews the item on the impostor. While active
// it refreshes itself on every change of its catalogue, so all items follow an equip, a purchase
// or a preview.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/data/SkinsAsset.h"
#include "game/data/WeaponsAsset.h"

namespace lurk {

class Button;
class GameObject;
class Image;
class Text;

template <typename Asset>
class ShopItemButton : public Component {
 public:
  using Item = typename Asset::Item;

  Image* imgMain = nullptr;  // the item picture; a button on it previews the item
  Button* btnPreview = nullptr;
  Text* txtName = nullptr;
  Image* imgWeapon = nullptr;  // weapons: the weapon itself, over the plate
  Button* btnGold = nullptr;   // buy button, showing the price
  Text* txtGold = nullptr;
  Button* btnEquipe = nullptr;
  Button* btnEquiped = nullptr;  // marker of the equipped item
  // Told when the item is tapped; does nothing by default.
  std::function<void(const Item&)> OnSelected = [](const Item&) {};
  Item currData;  // the item this button shows

  void FillData(const Item& data);
  void Ins_OnSelected();
  void Ins_OnEquipe();
  void Ins_OnBuy();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnCatalogueChanged(const Item& current, const typename Asset::ItemList& list);
  void Paint(const Item& data);
};

class UISkinBtn : public ShopItemButton<SkinsAsset> {
 public:
  Item& currSkinData = currData;
};

class UIWeaponBtn : public ShopItemButton<WeaponsAsset> {
 public:
  Item& currWpData = currData;
};

extern template class ShopItemButton<SkinsAsset>;
extern template class ShopItemButton<WeaponsAsset>;

}  // namespace lurk
