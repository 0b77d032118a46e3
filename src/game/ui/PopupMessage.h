// The message popup: a modal panel with a title, a message and two buttons labelled by the
// caller. Pressing a button hides the popup and then runs that button's action; with the back-key
// flag the device's back key closes it once it is fully shown. Requests while it is animating are
// ignored. Its panel animation is the popup's UIAnimation (a Popup in the screen registry).
#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "game/core/WorldState.h"

namespace lurk {

class Button;
class Text;
class UIAnimation;

class PopupMessage : public Component {
 public:
  using Action = std::function<void()>;

  Text* title = nullptr;
  Text* message = nullptr;
  Button* confirmButton = nullptr;
  Text* confirmLabel = nullptr;
  Button* cancelButton = nullptr;
  Text* cancelLabel = nullptr;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    PopupMessage* instance = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};
  // False (nothing shown) without an instance or while the popup is animating.
  static bool Show(const std::string& titleText, const std::string& messageText,
                   const std::string& confirmText, Action confirmAction, const std::string& cancelText,
                   Action cancelAction, bool backKeyClose);

  bool backKeyClose() const { return backKeyClose_; }
  UIAnimation* animation() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Press(const Action& action);
  bool backKeyClose_ = false;
  Action confirm_;
  Action cancel_;
};

}  // namespace lurk
