// A pressable control: its click listeners run when a press is released over it while it is
// interactable. Every press also gives the game's click feedback (a sound), once, before the
// listeners run, so no screen can forget it; a button with clickFeedback off stays quiet.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <functional>

namespace lurk {

class Button : public Selectable, public IPointerClickHandler {
 public:
  using Feedback = std::function<void(Button&)>;

  UIEvent<> onClick;
  bool clickFeedback = true;

  void OnPointerClick(PointerEventData& e) override;
  // A click as if a player tapped it; false (nothing called) when it is not interactable.
  bool Press();

  // What every press of any button does first (the game plays its click); empty for none.
  static void SetFeedback(Feedback feedback);

 private:
  static Feedback& CurrentFeedback();
};

}  // namespace lurk
