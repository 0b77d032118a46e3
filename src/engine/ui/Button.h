// A pressable control: its click listeners run when a press is released over it while it is
// interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace lurk {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // A click as if a player tapped it; false (nothing called) when it is not interactable.
  bool Press();
};

}  // namespace lurk
