// Keeps the item buttons in their column as the screen changes shape (a desktop or browser window
// being resized, a phone turned): when the canvas height changes, each button is placed and sized
// by ItemColumnFor, in the order of the item table.
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class UIInGame;

class ItemColumnLayout : public Component {
 public:
  UIInGame* screen = nullptr;

  void LateUpdate() override;

 private:
  float laidOutFor_ = -1.0f;  // the canvas height the buttons were placed for
};

}  // namespace lurk
