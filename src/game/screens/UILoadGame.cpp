/*
 * Moves one loading progress per world and mirrors it in the bar, the round timer, the percentage
 * and the status line. The progress lives outside the component, so the static calls also work
 * with no panel present. Awake makes a panel the current instance, Init opens or closes it,
 * Process moves the progress, and DoRollBack runs it down frame by frame.
 */
#include "game/screens/UILoadGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

void UILoadGame::Awake() {
  instance = this;
  if (anim == nullptr) anim = GetComponent<UIAnimation>();
}

void UILoadGame::OnDestroy() {
  // Only the registered panel clears the entry; if a newer one has taken over in Awake, it stays
  // registered.
  if (instance == this) instance = nullptr;
}

void UILoadGame::ShowFill(float value) {
  if (instance == nullptr) return;
  if (instance->imageTimer != nullptr) instance->imageTimer->fillAmount = value;
  // Set without notifying, so that showing progress does not fire the slider's change listeners.
  if (instance->processSlider != nullptr) instance->processSlider->SetValueWithoutNotify(value);
}

void UILoadGame::Process(float start, float end, float process, const std::string& status) {
  // An exact comparison works because callers pass the constant itself. Otherwise the value is
  // placed within the range: start 0.2, end 0.6 and process 0.5 give 0.4.
  if (process == kStep) {
    currentProcess += 0.01f;
  } else {
    currentProcess = start + (end - start) * process;
  }
  if (currentProcess < 0.0f) return;
  if (instance == nullptr) return;
  ShowFill(currentProcess);
  // Rounded to the nearest hundredth first: a hundred steps of 0.01 add up to a hair under 1.
  const int percent = static_cast<int>(std::floor(currentProcess * 100.0f + 1e-3f));
  // From 100 on the label keeps its last text, though the bar and timer still receive the value.
  if (percent <= 99 && instance->percentLabel != nullptr)
    instance->percentLabel->SetText(std::to_string(percent));
  Status(status.empty() ? std::string(kDefaultStatus) : status);
}

void UILoadGame::Status(const std::string& text) {
  if (instance != nullptr && instance->statusLabel != nullptr) instance->statusLabel->SetText(text);
}

void UILoadGame::ResetView() {
  currentProcess = 0.0f;
  lastProcess = 0.0f;
  if (instance == nullptr) return;
  ShowFill(0.0f);
  if (instance->percentLabel != nullptr) instance->percentLabel->SetText("0");
  Status("");
}

void UILoadGame::Init(bool show, Callback actionOnDone) {
  if (show) ResetView();
  // With no panel to animate, the callback runs at once, so a flow waiting for it still goes on.
  if (instance == nullptr || instance->anim == nullptr) {
    if (actionOnDone) actionOnDone();
    return;
  }
  UIAnimation* panel = instance->anim;
  if (show) {
    Transform* t = instance->transform();
    instance->world()
        .tweens()
        .To([t] { return t->localScale; }, [t](glm::vec3 s) { t->localScale = s; }, glm::vec3(1.0f), 0.25f)
        .SetTarget(t);
    panel->Show(nullptr, std::move(actionOnDone), true);
  } else {
    panel->Hide(std::move(actionOnDone));
  }
}

void UILoadGame::Hide() {
  if (instance != nullptr && instance->anim != nullptr) instance->anim->Hide();
}

Routine UILoadGame::DoRollBack(Callback actionOnDone, bool autoHide, std::string status) {
  while (true) {
    // Tested before each step, so the end is handled on the frame after the progress reaches zero
    // or below.
    if (currentProcess <= 0.0f) {
      Status(status);
      if (autoHide) Init(false, std::move(actionOnDone));
      co_return;
    }
    // From 0.5 the step is 0.05, leaving 0.45. Below 0.1 the minimum of 0.01 takes over; a tenth
    // alone would shrink with the rest and drag out the end.
    currentProcess -= std::max(currentProcess * 0.1f, 0.01f);
    if (currentProcess * 100.0f >= 0.0f) {
      ShowFill(currentProcess);
      if (instance != nullptr && instance->percentLabel != nullptr) {
        instance->percentLabel->SetText(
            std::to_string(static_cast<int>(std::lround(currentProcess * 100.0f))));
      }
      if (!status.empty()) Status(status);
    } else if (instance != nullptr && instance->percentLabel != nullptr) {
      instance->percentLabel->SetText("!?");
    }
    co_await NextFrame{};
  }
}

}  // namespace lurk
