// A player's on/off setting (music, sound): a switch whose state is kept in the key-value
// settings store under its scene object's name (1 = on, 0 = off) and read back when it wakes.
// Listeners hear every change of the value. A UI Toggle on the same object is bound when the
// switch starts: it shows the stored value and its clicks change it.
#pragma once

#include "engine/object/Component.h"
#include "game/core/CallbackList.h"

namespace lurk {

class OnOffToggle : public Component {
 public:
  bool defaultOn = true;   // the value before anything was stored
  bool storeState = true;  // false: a plain switch that remembers nothing

  CallbackList<void(bool)> onValueChanged;

  bool isOn() const { return isOn_; }
  // Changes the value, stores it and tells the listeners; the same value again does nothing.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void Awake() override;
  void Start() override;

 private:
  void Store();
  void ShowOnControl();
  bool isOn_ = true;
  bool loaded_ = false;
};

}  // namespace lurk
