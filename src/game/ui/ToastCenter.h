// The centred cheer toast: a large message in the middle of the screen ("LET'S GO!!!", "HIGH
// SCORE"). The short form shows for 1.5 s in the toast's own colour; the full form takes a time,
// a wait flag and a colour (fully transparent = the toast's own). While a message shown with the
// wait flag is still up, other requests are ignored. It pops in by scale or zooms in from the
// front, by its animation type.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/object/Component.h"
#include "engine/tween/Tween.h"
#include "game/core/WorldState.h"
#include "game/ui/Palette.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

class CanvasGroup;
class Text;

class ToastCenter : public Component {
 public:
  Text* message = nullptr;
  glm::vec4 textColor = kit::kGold;
  UIAnimType animType = UIAnimType::Scale;
  float timeAnimation = 0.3f;
  // During play the message keeps left of the item buttons down the right edge: its box moves
  // this far (canvas units) and narrows to this width; elsewhere it is centred at full width.
  float playShiftX = -90.0f;
  float playWidth = 800.0f;
  float playTopClear = 700.0f;  // canvas units from the top that the message keeps below in play

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    ToastCenter* instance = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};
  static bool Show(const std::string& mes);
  // False when ignored (no instance, or a waiting message is still up).
  static bool Show(const std::string& mes, float timeAutoHide, bool waitAnimation, glm::vec4 color);

  bool isShowing() const { return showing_; }
  bool isWaiting() const { return showing_ && waiting_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FitToScreen();
  float fullWidth_ = -1.0f;
  float fullFontSize_ = -1.0f;
  float fullY_ = 1e9f;  // where it was built to stand, up from the centre
  void Present(const std::string& mes, float timeAutoHide, bool waitAnimation, glm::vec4 color);
  CanvasGroup* Group();
  bool showing_ = false;
  bool waiting_ = false;
  TweenHandle hideCall_;
};

}  // namespace lurk
