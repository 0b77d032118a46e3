// Overrides what a layout group or size fitter reads as an element's preferred size (negative =
// not overridden), or takes the element out of its parent's layout.
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class LayoutElement : public Component {
 public:
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
  bool ignoreLayout = false;
};

}  // namespace lurk
