#include "game/ui/UIVibrate.h"

#include "engine/platform/DeviceServices.h"

namespace lurk {

// The switch answers Vibrate() from the start, before its panel was ever shown.
void UIVibrate::Awake() {
  SettingsToggle::Awake();
  current = this;
}

void UIVibrate::Start() {
  SettingsToggle::Start();
  current = this;
}

void UIVibrate::OnDestroy() {
  if (current == this) current = nullptr;
}

bool UIVibrate::Vibrate() {
  if (current == nullptr || !current->isOn()) return false;
  return DeviceServices::Vibrate();
}

void UIVibrate::ToggleVibrate(bool isOn) {
  if (isOn) DeviceServices::Vibrate();
}

}  // namespace lurk
