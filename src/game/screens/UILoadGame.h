// The loading screen between choosing a stage and playing it: a bar and a round timer filling to
// the progress, a percentage that never reads 100, and a status line. The progress is class-level
// so the preparation and the flow controller can move it; the panel is optional, each widget too.
#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "game/core/WorldState.h"

namespace lurk {

class Image;
class Slider;
class Text;
class UIAnimation;

class UILoadGame : public Component {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* kDefaultStatus = "Processing... please wait!";
  // Passed as `process` to advance the bar by one point.
  static constexpr float kStep = -1.0f;

  Text* statusLabel = nullptr;
  Text* percentLabel = nullptr;
  Image* imageTimer = nullptr;
  Slider* processSlider = nullptr;
  UIAnimation* anim = nullptr;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    UILoadGame* instance = nullptr;
    float currentProcess = 0.0f;
    float lastProcess = 0.0f;
  };
  static constexpr WorldField<State, &State::instance> instance{};
  static constexpr WorldField<State, &State::currentProcess>
      currentProcess{};  // 0..1, may pass 1 while a stage is still being built
  static constexpr WorldField<State, &State::lastProcess> lastProcess{};

  // process == kStep: one more point; otherwise start + (end − start) × process.
  static void Process(float start, float end, float process, const std::string& status);
  static void Status(const std::string& text);
  // show: reset to 0 and play the show animation; otherwise play the hide animation.
  static void Init(bool show, Callback actionOnDone);
  static void ResetView();
  // Runs the bar back to 0 (a tenth of what is left per frame, at least a point), then shows
  // `status` and, with autoHide, hides the panel and calls actionOnDone once it is hidden.
  static Routine DoRollBack(Callback actionOnDone, bool autoHide, std::string status);
  static void Hide();

  void Awake() override;
  void OnDestroy() override;

 private:
  static void ShowFill(float value);
};

}  // namespace lurk
