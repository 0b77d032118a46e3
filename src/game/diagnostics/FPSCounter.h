// Frame-rate figures for the developer screen: after every frame's updates it stores the frame's
// rate in a ring of `frameRange` entries and derives the highest, lowest and average over the
// ring; every half second of real time CurentFPS becomes the frames counted in it, times two.
#pragma once

#include "engine/object/Component.h"

#include <vector>

namespace lurk {

class FPSCounter : public Component {
 public:
  int frameRange = 60;  // at least 1 is used

  int AverageFPS = 0;
  int HighestFPS = 0;
  int LowestFPS = 0;
  int CurentFPS = 0;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Rebuild();
  std::vector<int> buffer_;
  int index_ = 0;
  int frames_ = 0;
  double nextPoint_ = 0.0;
};

}  // namespace lurk
