// Works the menus of a command-line run the way a player would, through taps on the screen where
// the real buttons are and the back key: it opens the stage asked for as a stage button would
// (no screen lists the stages), and, when it plays the menus, taps Play on the main screen, closes the offers
// and prompts that pop up, and taps Next after a win or Restart after a loss once the result screen offers
// them. When the session has its results it leaves: back to the main screen, the back key, and Quit in the
// "QUIT!?" question (which saves). If the way out is blocked it saves and closes after a while, with a
// warning.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "game/autoplay/UITap.h"

namespace lurk {

class Button;
class StageReporter;

class SessionPilot : public Component {
 public:
  // Game seconds the way out may take before the pilot closes the game itself.
  static constexpr float kQuitPatience = 60.0f;
  // Game seconds between two presses of the back key that showed nothing.
  static constexpr float kKeyRepeat = 1.0f;

  // A stage to open from the main screen first (empty: none).
  std::string stageId;
  // Tap Play, Next and Restart (the bot's sessions); otherwise only the stage and the way out.
  bool playMenus = false;
  StageReporter* reporter = nullptr;

  bool stagePicked() const { return picked_; }
  bool quitting() const { return quitting_; }

  void Update() override;

 private:
  // Opens `stageId` the way its stage button does; false when there is no such stage.
  bool PickStage();
  // Taps the button through the screen; false while it cannot be tapped (the pilot tries again).
  bool Press(Button* button);
  // Closes a popup in the way of the flow; true when one was (being) closed.
  bool ClosePopup();
  void PressBack();
  void Leave();

  static constexpr std::int64_t kFinger = 9;
  ScreenTapper tapper_{kFinger};
  bool picked_ = false;
  bool quitting_ = false;
  bool keyHeld_ = false;
  float quitTime_ = 0.0f;
  float sinceKey_ = 0.0f;
};

}  // namespace lurk
