// Makes a size fitter recompute after its text changed: the fitter is switched off at the end of
// the frame and on again at the end of the next one.
#pragma once

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace lurk {

class ContentSizeFitter;
class Text;

class ContentSizeHelper : public Component {
 public:
  ContentSizeFitter* contentSizeFitter = nullptr;
  Text* contentText = nullptr;

  void UpdateLayout();
  void Start() override;

 private:
  Routine Refit();
};

}  // namespace lurk
