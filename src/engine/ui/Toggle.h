// An on/off control: a click flips it, its check graphic shows the state, listeners hear every
// change. SetIsOnWithoutNotify restores a stored state without calling anyone.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace lurk {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Graphic* graphic = nullptr;  // shown while on
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void Start() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Show();
  bool isOn_ = true;
};

}  // namespace lurk
