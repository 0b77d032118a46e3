#include "engine/ui/Button.h"

namespace lurk {

void Button::OnPointerClick(PointerEventData&) { Press(); }

bool Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace lurk
