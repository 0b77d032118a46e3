// The ears of the scene: every frame, after the cameras have moved, the sound device hears from
// this object's position and facing. One per World (the main camera carries it).
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class AudioListener : public Component {
 public:
  void LateUpdate() override;
};

}  // namespace lurk
