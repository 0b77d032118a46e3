/*
 * Awake settles the value from the default or the store, then Start shows it on the control and
 * begins listening. Later changes pass through SetIsOnWithoutNotify, which stores and displays
 * them; SetIsOn adds the listeners' call.
 */
#include "game/util/OnOffToggle.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Toggle.h"

namespace lurk {

void OnOffToggle::Awake() {
  isOn_ = defaultOn;
  if (storeState) {
    Settings& store = Settings::Main();
    const std::string& key = gameObject()->name;
    if (store.HasKey(key)) isOn_ = store.GetInt(key, defaultOn ? 1 : 0) == 1;
  }
  loaded_ = true;
}

void OnOffToggle::Start() {
  Toggle* control = GetComponent<Toggle>();
  if (control == nullptr) return;
  // Set without notifying, so binding the control does not count as a change.
  control->SetIsOnWithoutNotify(isOn_);
  control->onValueChanged.AddListener([this](bool value) { SetIsOn(value); });
}

void OnOffToggle::ShowOnControl() {
  if (gameObject() == nullptr) return;
  if (Toggle* control = GetComponent<Toggle>(); control != nullptr && control->isOn() != isOn_)
    control->SetIsOnWithoutNotify(isOn_);
}

void OnOffToggle::SetIsOn(bool value) {
  // Before loading, isOn_ is only a placeholder, so even an equal value must go through and be
  // stored.
  if (loaded_ && value == isOn_) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(value);
}

void OnOffToggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  loaded_ = true;
  Store();
  ShowOnControl();
}

void OnOffToggle::Store() {
  if (!storeState || gameObject() == nullptr) return;
  Settings& store = Settings::Main();
  store.SetInt(gameObject()->name, isOn_ ? 1 : 0);
  store.Save();
}

}  // namespace lurk
