// The stage's name, shown once: over the stage while it gets ready and for the first moments of
// play, then it fades away and leaves the picture to the stage (a resume after a pause does not
// bring it back).
#pragma once

#include "engine/object/Component.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class CanvasGroup;

class StageNameBanner : public Component {
 public:
  static constexpr float kShownSeconds = 1.8f;  // of play
  static constexpr float kFadeSeconds = 0.4f;

  CanvasGroup* group = nullptr;  // on the same object when unset

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  float alpha() const;

 private:
  void OnStateChanged(GameState current, GameState last, const Payload& data);
  float playing_ = -1.0f;  // seconds of play since the stage started; < 0 while not counting
};

}  // namespace lurk
