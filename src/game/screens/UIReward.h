// The result screen's bar towards the next special offer: the share of the wins needed for it,
// moved smoothly to the new value with a whole-percent label.
#pragma once

#include "engine/object/Component.h"
#include "engine/tween/Tween.h"

namespace lurk {

class Image;
class Slider;
class Text;

class UIReward : public Component {
 public:
  Slider* sliderProcess = nullptr;
  Text* processStatus = nullptr;
  Image* imgFill = nullptr;

  // The profile's offer progress over the wins an offer needs.
  void Init();
  float process() const { return _process; }
  void process(float v);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Apply(float v);
  float _process = 0.0f;
  int shownPercent_ = -1;
  TweenHandle tween_;
};

}  // namespace lurk
