// The vibration switch of the settings: a stored on/off toggle; switching it on vibrates once so
// the player feels it. Game code asks for one vibration through Vibrate(), which only happens
// while the switch is on.
#pragma once

#include "engine/ui/SettingsToggle.h"
#include "game/core/WorldState.h"

namespace lurk {

class UIVibrate : public SettingsToggle {
 public:
  // What this class keeps for the current world (see WorldState.h).
  struct State {
    UIVibrate* current = nullptr;
  };
  static constexpr WorldField<State, &State::current> current{};
  // One vibration when the current vibration switch is on; false when nothing vibrated.
  static bool Vibrate();
  void ToggleVibrate(bool isOn);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnToggleChanged(bool isOn) override { ToggleVibrate(isOn); }
};

}  // namespace lurk
