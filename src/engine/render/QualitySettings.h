// The graphics-quality level of the device (0 = lowest). Effects that cost time on slow phones
// (animated sliders, punch animations) are skipped at the lowest level.
#pragma once

namespace lurk {

class QualitySettings {
 public:
  static int GetQualityLevel();
  static void SetQualityLevel(int level);
};

}  // namespace lurk
