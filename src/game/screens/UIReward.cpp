/*
 * Shows how far the player is towards the next reward. Init turns the profile's step into a
 * fraction, `process` animates or jumps to it, and Apply draws each value on the slider, the fill
 * image and the label.
 */
#include "game/screens/UIReward.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"

namespace lurk {

void UIReward::OnEnable() {
  // The image shows what is still missing, so a full fill stands for 0%.
  if (imgFill != nullptr) imgFill->SetFillAmount(1.0f);
  if (sliderProcess != nullptr) sliderProcess->SetValueWithoutNotify(0.0f);
  if (processStatus != nullptr) processStatus->SetText("0%");
  shownPercent_ = 0;
}

void UIReward::Init() {
  const UserData* user = DataManager::UserData();
  const GameConfig* config = DataManager::GameConfig();
  if (user == nullptr || config == nullptr || config->rewardCount <= 0) {
    // Without a profile or with no wins per offer there is no progress to show.
    process(0.0f);
    return;
  }
  // Both sides are cast first because whole-number division would give 0: step 2 of 5 must give
  // 0.4.
  process(static_cast<float>(user->rewardStep) / static_cast<float>(config->rewardCount));
}

void UIReward::Apply(float v) {
  if (sliderProcess != nullptr) sliderProcess->SetValueWithoutNotify(v);
  if (imgFill != nullptr) imgFill->SetFillAmount(std::clamp(1.0f - v, 0.0f, 1.0f));
  // The small addition keeps a float just under a whole percent from being rounded down. The text
  // is rebuilt only when the whole percent changes.
  const int percent = static_cast<int>(std::floor(v * 100.0f + 1e-4f));
  if (percent != shownPercent_ && processStatus != nullptr)
    processStatus->SetText(std::to_string(percent) + "%");
  shownPercent_ = percent;
}

void UIReward::process(float v) {
  // Stops a running tween first, or two would draw different values in turn.
  tween_.Kill();
  if (v > 0.0f && v != _process) {
    tween_ = world()
                 .tweens()
                 .To(_process, v, 0.25f, [this](float n) { Apply(n); })
                 .SetUpdate(true)
                 .SetTarget(this)
                 .OnComplete([this, v] {
                   _process = v;
                   // -1 matches no shown percent, so Apply writes the final text even if the
                   // number is the same.
                   shownPercent_ = -1;
                   Apply(v);
                 });
    return;
  }
  _process = v;
  shownPercent_ = -1;
  Apply(v);
}

// The tween's callbacks hold a plain `this` and must not run after the component is gone.
void UIReward::OnDestroy() { tween_.Kill(); }

}  // namespace lurk
