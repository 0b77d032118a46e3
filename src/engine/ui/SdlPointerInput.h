// Feeds the UI from SDL mouse and finger events (window pixels, y down → drawable pixels, y up).
// Mouse events that SDL synthesises from touches are skipped: the finger events carry them.
#pragma once

union SDL_Event;

namespace lurk {

class UISystem;

class SdlPointerInput {
 public:
  explicit SdlPointerInput(UISystem& ui) : ui_(&ui) {}
  void Handle(const SDL_Event& event);

 private:
  UISystem* ui_;
  bool mouseDown_ = false;
};

}  // namespace lurk
