#include "engine/ui/Button.h"

namespace lurk {

Button::Feedback& Button::CurrentFeedback() {
  static Feedback feedback;
  return feedback;
}

void Button::SetFeedback(Feedback feedback) { CurrentFeedback() = std::move(feedback); }

void Button::OnPointerClick(PointerEventData&) { Press(); }

bool Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  // Copied: a listener may replace the feedback (a scene being torn down).
  if (clickFeedback) {
    if (const Feedback feedback = CurrentFeedback()) feedback(*this);
  }
  onClick.Invoke();
  return true;
}

}  // namespace lurk
