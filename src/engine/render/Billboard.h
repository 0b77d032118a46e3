// Keeps its object turned the way the camera faces (world-space HUDs, effects), so it always
// reads flat on screen.
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class Billboard : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lurk
