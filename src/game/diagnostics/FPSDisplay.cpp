/*
 * Copies the counter's figures to the labels on every Update, choosing text and colour for each.
 * Awake prepares the defaults and finds the counter; without a counter Update leaves the labels as
 * they are.
 */
#include "game/diagnostics/FPSDisplay.h"

#include "engine/object/GameObject.h"

#include <fmt/format.h>
#include <algorithm>

namespace lurk {

const std::string& FPSDisplay::TwoDigits(int value) {
  static const std::array<std::string, 100> table = [] {
    std::array<std::string, 100> t;
    for (int i = 0; i < 100; ++i) t[static_cast<std::size_t>(i)] = fmt::format("{:02}", i);
    return t;
  }();
  return table[static_cast<std::size_t>(std::clamp(value, 0, 99))];
}

void FPSDisplay::Awake() {
  if (!fpsCounter) fpsCounter = GetComponent<FPSCounter>();
  // The pointers lead into the static table, which is never changed or freed, so they stay valid.
  // They are null before Awake, and text() must not be called until then.
  texts_.fill(&TwoDigits(0));
  colors_.fill(glm::vec4(1.0f));
  if (coloring.size() >= 4) {
    for (std::size_t i = 0; i < 4; ++i) {
      colors_[i] = coloring[i].color;
      if (Text* t = LabelText(static_cast<Label>(i))) t->color = colors_[i];
    }
  }
}

Text* FPSDisplay::LabelText(Label label) const {
  switch (label) {
    case Highest: return highestFPSLabel.Get();
    case Average: return averageFPSLabel.Get();
    case Lowest: return lowestFPSLabel.Get();
    case Current: return currentFPSLabel.Get();
  }
  return nullptr;
}

void FPSDisplay::Show(Label label, int value) {
  texts_[label] = &TwoDigits(value);
  if (updateColor) {
    // Entries must run from the highest minimum down: with 55, 45, 30 and 0, a figure of 50 fails
    // the first and takes the second. If none matches, the previous colour stays.
    for (const FPSColor& c : coloring) {
      if (c.minimumFPS <= value) {
        colors_[label] = c.color;
        break;
      }
    }
  }
  if (Text* t = LabelText(label)) {
    t->SetText(*texts_[label]);
    if (updateColor) t->color = colors_[label];
  }
}

void FPSDisplay::Update() {
  const FPSCounter* counter = fpsCounter.Get();
  if (counter == nullptr) return;
  Show(Highest, counter->HighestFPS);
  Show(Average, counter->AverageFPS);
  Show(Lowest, counter->LowestFPS);
  Show(Current, counter->CurentFPS);
}

}  // namespace lurk
