// The map popup's notices: the scene calls them as the popup shows and hides, and the camera and
// the touch input switch to and from the map view.
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class PopupMap : public Component {
 public:
  void Ins_OnShow();
  void Ins_OnHide();
};

}  // namespace lurk
