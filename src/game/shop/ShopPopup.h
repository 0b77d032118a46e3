// A shop popup (skins or weapons): every item of its catalogue as a button in catalogue order,
// drawn from a pool and built or refreshed one per frame. Tapping an item previews it on the
// impostor; closing the shop puts the equipped item back when another one was being previewed.
// While a shop is open the game is in InShop; its back button asks for Idle, and the interface
// flow hides both shops whenever Idle comes. A video button offers coins for a rewarded ad.
#pragma once

#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/pool/ObjectPool.h"
#include "engine/routine/Routine.h"
#include "game/shop/ShopItemButton.h"

namespace lurk {

class Button;
class RectTransform;
class Text;
class UIAnimation;

template <typename Asset, typename Btn>
class ShopPopup : public Component {
 public:
  using Item = typename Asset::Item;

  Button* btnBack = nullptr;
  RectTransform* stagesRect = nullptr;         // parent of the item buttons
  ObjectPool::Factory uiBtnPrefab;             // builds one item button (a Btn on the copy's root)
  Button* coinGetWatchAVideoButton = nullptr;  // may be absent
  Text* coinGetWatchAVideoStatus = nullptr;    // may be absent
  UIAnimation* anim = nullptr;                 // taken from the popup's own object
  std::vector<Btn*> allItems;                  // the buttons shown, in catalogue order
  Item currentData;                            // the item last tapped, or the equipped one after a fill

  static Asset* Catalogue();

  void Show();
  void Hide();
  Routine FillData();
  void DoFillData();

  ObjectPool* pool() const { return pool_.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Prepare(const Item& item);
  Btn* Take();
  void OnVideoButton();
  std::unique_ptr<ObjectPool> pool_;
};

class PopupSkin : public ShopPopup<SkinsAsset, UISkinBtn> {
 public:
  ObjectPool::Factory& uiSkinBtnPrefab = uiBtnPrefab;
  std::vector<UISkinBtn*>& allSkins = allItems;
  Item& currentSkinData = currentData;
  static SkinsAsset* skins() { return Catalogue(); }
};

class PopupWeapon : public ShopPopup<WeaponsAsset, UIWeaponBtn> {
 public:
  ObjectPool::Factory& uiWeaponBtnPrefab = uiBtnPrefab;
  std::vector<UIWeaponBtn*>& allWeapons = allItems;
  Item& currentWeaponData = currentData;
  static WeaponsAsset* weapons() { return Catalogue(); }
};

extern template class ShopPopup<SkinsAsset, UISkinBtn>;
extern template class ShopPopup<WeaponsAsset, UIWeaponBtn>;

}  // namespace lurk
