/*
 * Holds an on/off state and shows it by activating or deactivating the check graphic's object.
 * Clicks go through SetIsOn, which does nothing when the state already matches.
 */
#include "engine/ui/Toggle.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Graphic.h"

namespace lurk {

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  isOn_ = value;
  Show();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  Show();
}

void Toggle::Start() {
  Selectable::Start();
  Show();
}

void Toggle::Show() {
  if (graphic != nullptr) graphic->gameObject()->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace lurk
