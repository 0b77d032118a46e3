// A slider with a value label that remembers its value: the label shows value × scaleValue in a
// numeric format with a unit, and with autoSaveLoad every change is kept at once in the settings
// store under the object's name (volume, sensitivity).
#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.h"

namespace lurk {

class Slider;
class Text;

class UISlider : public Component {
 public:
  float scaleValue = 1.0f;
  Text* valueText = nullptr;
  std::string valueFormat = "#0.0";
  std::string valueName;
  bool toUpper = true;
  bool autoUpdateStatus = true;
  bool autoSaveLoad = true;
  Slider* slider = nullptr;

  float ScaleValue() const;
  void SetScaleValue(float value);
  float Value() const;
  void SetValue(float value);
  float MaxValue() const;
  void SetMaxValue(float value);
  float MinValue() const;
  void SetMinValue(float value);
  bool WholeNumbers() const;
  void SetWholeNumbers(bool value);
  void SetStringValue(const std::string& text);

  void OnChangedAction(std::function<void(float)> action);
  void OnValueChanged(float value);
  void SetValueAnimation(float nextValue, float timeAnimation);
  void UpdateStatus();
  void Reset();

  void Awake() override;
  void Start() override;
};

}  // namespace lurk
