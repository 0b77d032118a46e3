#include "game/ui/UIVibrate.h"

#include "engine/platform/DeviceServices.h"

namespace lurk {

UIVibrate* UIVibrate::current = nullptr;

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
