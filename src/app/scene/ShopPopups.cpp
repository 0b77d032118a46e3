// The skin and weapon shops: opened from the main screen's two shop buttons, filled by the flow
// controller during start-up and closed by it (putting the equipped item back) when Idle comes.
#include "app/scene/SceneScreens.h"
#include "engine/ui/Button.h"
#include "game/screens/GameUIManager.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/ShopPopup.h"

namespace lurk {

void BuildShopPopups(SceneUI& ui) {
  PopupSkin* skins = BuildSkinPopup(ui.canvas);
  PopupWeapon* weapons = BuildWeaponPopup(ui.canvas);
  const Ref<PopupSkin> skinRef(skins);
  const Ref<PopupWeapon> weaponRef(weapons);
  if (ui.skinButton != nullptr)
    ui.skinButton->onClick.SetListener([skinRef] {
      if (skinRef) skinRef->Show();
    });
  if (ui.weaponButton != nullptr)
    ui.weaponButton->onClick.SetListener([weaponRef] {
      if (weaponRef) weaponRef->Show();
    });
  GameUIManager* flow = ui.flow;
  flow->popupSkin = skins->anim;
  flow->popupWeapon = weapons->anim;
  flow->fillPopupSkin = [skinRef]() -> Routine {
    if (skinRef) return skinRef->FillData();
    return {};
  };
  flow->fillPopupWeapon = [weaponRef]() -> Routine {
    if (weaponRef) return weaponRef->FillData();
    return {};
  };
  flow->hidePopupSkin = [skinRef] {
    if (skinRef) skinRef->Hide();
  };
  flow->hidePopupWeapon = [weaponRef] {
    if (weaponRef) weaponRef->Hide();
  };
}

}  // namespace lurk
