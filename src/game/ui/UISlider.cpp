/*
 * Connects a Slider with a value label and a stored setting. Awake finds the slider and loads its
 * saved value, Start subscribes to its changes, and from then on each change can refresh the label
 * and be saved. Without a slider the accessors return zero or false and the setters do nothing.
 */
#include "game/ui/UISlider.h"

#include <algorithm>
#include <cctype>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/NumberFormat.h"

namespace lurk {

namespace {
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
}  // namespace

// The slider keeps its own range and scaleValue converts it for display: with a scale of 100, a
// slider at 0.5 reads 50, and SetScaleValue(50) puts it back to 0.5. A scale of 0 cannot be
// reversed, so the setter ignores it.
float UISlider::ScaleValue() const { return slider != nullptr ? slider->value() * scaleValue : 0.0f; }
void UISlider::SetScaleValue(float value) {
  if (slider != nullptr && scaleValue != 0.0f) slider->SetValue(value / scaleValue);
}
float UISlider::Value() const { return slider != nullptr ? slider->value() : 0.0f; }
void UISlider::SetValue(float value) {
  if (slider != nullptr) slider->SetValue(value);
}
float UISlider::MaxValue() const { return slider != nullptr ? slider->maxValue : 0.0f; }
void UISlider::SetMaxValue(float value) {
  if (slider != nullptr) slider->maxValue = value;
}
float UISlider::MinValue() const { return slider != nullptr ? slider->minValue : 0.0f; }
void UISlider::SetMinValue(float value) {
  if (slider != nullptr) slider->minValue = value;
}
bool UISlider::WholeNumbers() const { return slider != nullptr && slider->wholeNumbers; }
void UISlider::SetWholeNumbers(bool value) {
  if (slider != nullptr) slider->wholeNumbers = value;
}
void UISlider::SetStringValue(const std::string& text) {
  if (valueText != nullptr) valueText->SetText(toUpper ? Upper(text) : text);
}

void UISlider::Reset() { slider = GetComponent<Slider>(); }

void UISlider::Awake() {
  if (slider == nullptr) slider = GetComponent<Slider>();
  if (slider == nullptr) return;
  // The object's name is the settings key, so it must be unique among saved sliders, and renaming
  // the object loses the stored value. The slider's present value is the default, and loading does
  // not notify listeners.
  if (autoSaveLoad)
    slider->SetValueWithoutNotify(Settings::Main().GetFloat(gameObject()->name, slider->value()));
}

void UISlider::Start() {
  if (slider == nullptr) return;
  // The listener holds a Ref, so a change that arrives after this component is gone is ignored.
  Ref<UISlider> self(this);
  slider->onValueChanged.AddListener([self](float v) {
    if (self) self->OnValueChanged(v);
  });
  if (autoUpdateStatus) UpdateStatus();
}

void UISlider::OnChangedAction(std::function<void(float)> action) {
  if (slider != nullptr) slider->onValueChanged.AddListener(std::move(action));
}

// The label shows the scaled number followed by valueName, and SetStringValue may turn the whole
// text into capitals.
void UISlider::UpdateStatus() {
  if (valueText == nullptr || slider == nullptr) return;
  SetStringValue(FormatNumber(static_cast<double>(slider->value() * scaleValue), valueFormat) + valueName);
}

void UISlider::OnValueChanged(float value) {
  if (autoUpdateStatus) UpdateStatus();
  if (autoSaveLoad) {
    Settings::Main().SetFloat(gameObject()->name, value);
    Settings::Main().Save();
  }
}

void UISlider::SetValueAnimation(float nextValue, float timeAnimation) {
  if (slider == nullptr) return;
  const int q = QualitySettings::GetQualityLevel();
  if (q <= 0) {
    slider->SetValue(nextValue);
    UpdateStatus();
    return;
  }
  Slider* s = slider;
  Ref<UISlider> self(this);
  // A running animation of the same slider is ended first, otherwise two would set its value in
  // turn. SetTarget below is what lets this call find it.
  world().tweens().Kill(s, false);
  world()
      .tweens()
      .To(s->value(), nextValue, static_cast<float>(q) * timeAnimation, [s](float v) { s->SetValue(v); })
      .SetTarget(s)
      .OnComplete([self, s, nextValue] {
        if (!self) return;
        // Sets the exact end value, then refreshes the label even if autoUpdateStatus is off.
        s->SetValue(nextValue);
        self->UpdateStatus();
      });
}

}  // namespace lurk
