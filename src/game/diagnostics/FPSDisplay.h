// Shows the four FPSCounter figures as two-digit texts "00".."99" (clamped, from a table built
// once, so a frame allocates nothing), each coloured by the first `coloring` entry whose
// minimumFPS is at most the figure.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "game/diagnostics/FPSCounter.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace lurk {

class FPSDisplay : public Component {
 public:
  struct FPSColor {
    glm::vec4 color{1.0f};
    int minimumFPS = 0;
  };
  enum Label { Highest = 0, Average = 1, Lowest = 2, Current = 3 };

  Ref<FPSCounter> fpsCounter;  // the counter on the same object when none is assigned
  Ref<Text> highestFPSLabel;
  Ref<Text> averageFPSLabel;
  Ref<Text> lowestFPSLabel;
  Ref<Text> currentFPSLabel;
  bool updateColor = true;
  std::vector<FPSColor> coloring;

  // What each label shows now.
  const std::string& text(Label label) const { return *texts_[label]; }
  const glm::vec4& color(Label label) const { return colors_[label]; }

  static const std::string& TwoDigits(int value);

  void Awake() override;
  void Update() override;

 private:
  void Show(Label label, int value);
  Text* LabelText(Label label) const;
  std::array<const std::string*, 4> texts_{};
  std::array<glm::vec4, 4> colors_{};
};

}  // namespace lurk
