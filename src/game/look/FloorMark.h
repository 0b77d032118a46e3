// A mark left on the floor (a stain, a scorch) that spreads from nothing to its full size over a
// short time after it appears, instead of popping up in one frame.
#pragma once

#include "engine/object/Component.h"

namespace lurk {

class FloorMark : public Component {
 public:
  float delay = 0.0f;     // seconds of game time before it starts to spread
  float seconds = 0.35f;  // to full size

  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 0.0f;
};

}  // namespace lurk
