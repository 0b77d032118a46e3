// The running score and combo of an attempt: the score text punches on every change and a new
// best above 50 cheers "HIGH SCORE" once per lifetime; the combo text counts perfect moves up
// (scaling in) or shows their count zooming in from the front, by its animation type.
#pragma once

#include "engine/object/Component.h"
#include "game/core/WorldState.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

class Text;

class UIScore : public Component {
 public:
  Text* scoreText = nullptr;
  Text* comboText = nullptr;
  Text* bestText = nullptr;  // the stage's best, beside the score on the result screen
  UIAnimType type = UIAnimType::Scale;
  bool isShowHighScore = false;
  int combo = 0;  // perfect moves in a row, as this display counts them

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    UIScore* instance = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};

  void OnScoreChanged(int value);
  void OnPerfectChanged(int count);
  // The result screen: the score counts up from 0 while the best shows beside it ("NEW BEST!"
  // when this attempt beat it).
  void CountUp(int score, int best, bool newBest);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lurk
