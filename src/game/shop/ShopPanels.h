// Builds the two shop popups under the interface canvas: a bottom sheet with a scrolling grid of
// item cards, a back button and a coins-for-a-video button, leaving the top of the screen clear
// for the impostor wearing what is being looked at. Both start hidden.
#pragma once

namespace lurk {

class GameObject;
class PopupSkin;
class PopupWeapon;

PopupSkin* BuildSkinPopup(GameObject* canvas);
PopupWeapon* BuildWeaponPopup(GameObject* canvas);

}  // namespace lurk
