// A tab strip: tapping header i selects tab i; the marker glides under the selected header and
// the headers' canvas groups show the selected one fully and the others at half alpha.
#pragma once

#include <functional>
#include <vector>

#include "engine/object/Component.h"

namespace lurk {

class Button;
class RectTransform;

class UITabView : public Component {
 public:
  std::vector<Button*> tabButtonHeaders;  // each with a canvas group
  RectTransform* imgSlider = nullptr;
  float animTime = 0.5f;
  int tabSelectedIndex = 0;
  std::function<void(int)> OnTabSelected;

  void FillData();
  void TabSelected(int index, bool anim);

  void Awake() override;
};

}  // namespace lurk
