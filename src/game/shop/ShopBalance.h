// The coin balance shown in a shop while it is open, so a player sees what they can afford; it
// follows every change of the balance (a purchase, a video's coins).
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class Text;

class ShopBalance : public Component {
 public:
  Text* label = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();

 private:
  void OnCoinChanged(int changedValue, int current);
};

}  // namespace lurk
