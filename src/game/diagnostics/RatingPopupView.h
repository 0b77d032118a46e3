// The rating popup's panel: title, message, five stars (one to three count as low, four and five
// as high) and a "later" button, over a dimmer, fading in and out.
#pragma once

namespace lurk {

class GameObject;
class PopupRating;

PopupRating* BuildRatingPopup(GameObject* canvas);

}  // namespace lurk
