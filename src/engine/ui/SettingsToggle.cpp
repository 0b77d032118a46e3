/*
 * Mirrors a switch into the settings store. The stored value is loaded in Awake and again in Start
 * and put into the toggle silently; after that, each change the toggle reports goes through
 * Changed, which saves it before the subclass hears of it.
 */
#include "engine/ui/SettingsToggle.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Toggle.h"

namespace lurk {

const std::string& SettingsToggle::StoreKey() const { return key.empty() ? gameObject()->name : key; }

bool SettingsToggle::isOn() const { return toggle != nullptr ? toggle->isOn() : stored_; }

void SettingsToggle::Awake() {
  stored_ = Settings::Main().GetInt(StoreKey(), defaultOn ? 1 : 0) != 0;
  if (toggle != nullptr) toggle->SetIsOnWithoutNotify(stored_);
}

void SettingsToggle::Start() {
  if (toggle == nullptr) toggle = GetComponent<Toggle>();
  stored_ = Settings::Main().GetInt(StoreKey(), defaultOn ? 1 : 0) != 0;
  if (toggle != nullptr) {
    toggle->SetIsOnWithoutNotify(stored_);
    // The listener may outlive this component, so it goes through a Ref that is tested before use.
    Ref<SettingsToggle> self(this);
    toggle->onValueChanged.AddListener([self](bool on) {
      if (self) self->Changed(on);
    });
  }
}

void SettingsToggle::Changed(bool on) {
  stored_ = on;
  Settings::Main().SetInt(StoreKey(), on ? 1 : 0);
  Settings::Main().Save();
  OnToggleChanged(on);
}

}  // namespace lurk
