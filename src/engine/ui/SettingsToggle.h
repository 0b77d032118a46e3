// An on/off control whose state lives in the settings store (under its key, by default its
// object's name), read when it starts and written whenever the player flips it. Subclasses hear
// the flips (sound, music, vibration switches).
#pragma once

#include <string>

#include "engine/object/Component.h"

namespace lurk {

class Toggle;

class SettingsToggle : public Component {
 public:
  std::string key;  // empty: the object's name
  bool defaultOn = true;
  Toggle* toggle = nullptr;  // the own Toggle when not set

  bool isOn() const;
  const std::string& StoreKey() const;

  // The stored state is known from the start, also while the switch's panel is still hidden.
  void Awake() override;
  void Start() override;

 protected:
  virtual void OnToggleChanged(bool /*isOn*/) {}

 private:
  void Changed(bool isOn);
  bool stored_ = true;
};

}  // namespace lurk
