// Fades a whole UI subtree (its alpha multiplies every graphic below it) and decides whether the
// subtree takes pointer events: interactable, and whether it blocks raycasts at all.
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace lurk
