/*
 * Runs one shared message popup for the current world. The static Show finds the registered
 * instance, fills in its texts, stores the two actions and starts the animation. Start wires both
 * buttons to Press, which hides the popup and passes the chosen action on to run afterwards. The
 * back key, polled in Update, hides it without running either action.
 */
#include "game/ui/PopupMessage.h"

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

UIAnimation* PopupMessage::animation() const { return GetComponent<UIAnimation>(); }

void PopupMessage::Awake() {
  instance = this;
  if (UIAnimation* a = animation()) a->navigation = UIAnimation::NavigationType::Popup;
}

void PopupMessage::OnDestroy() {
  // Clears the registration only if it is still this object's, so a popup that registered later is
  // not lost.
  if (instance == this) instance = nullptr;
}

void PopupMessage::Start() {
  Ref<PopupMessage> self(this);
  if (confirmButton != nullptr)
    confirmButton->onClick.SetListener([self] {
      if (self) self->Press(self->confirm_);
    });
  if (cancelButton != nullptr)
    cancelButton->onClick.SetListener([self] {
      if (self) self->Press(self->cancel_);
    });
}

bool PopupMessage::Show(const std::string& titleText, const std::string& messageText,
                        const std::string& confirmText, Action confirmAction, const std::string& cancelText,
                        Action cancelAction, bool backKeyClose) {
  if (instance == nullptr) {
    Log::Error("[PopupMessage] instance NULL: " + titleText);
    return false;
  }
  UIAnimation* anim = instance->animation();
  // Refusal comes before anything is written, so a popup in mid-animation keeps its own texts and
  // actions.
  if (anim == nullptr || anim->IsAnimation()) return false;
  if (instance->title != nullptr) instance->title->SetText(titleText);
  if (instance->message != nullptr) instance->message->SetText(messageText);
  if (instance->confirmLabel != nullptr) instance->confirmLabel->SetText(confirmText);
  if (instance->cancelLabel != nullptr) instance->cancelLabel->SetText(cancelText);
  instance->confirm_ = std::move(confirmAction);
  instance->cancel_ = std::move(cancelAction);
  instance->backKeyClose_ = backKeyClose;
  anim->Show(true);
  return true;
}

void PopupMessage::Press(const Action& action) {
  UIAnimation* anim = animation();
  if (anim == nullptr) return;
  // The action runs once the popup is gone, so it may open another one.
  Action run = action;
  anim->Hide([run] {
    if (run) run();
  });
}

void PopupMessage::Update() {
  if (!backKeyClose_) return;
  UIAnimation* anim = animation();
  // Waiting for the fully shown state keeps a back key press from interrupting the animation in
  // either direction.
  if (anim == nullptr || anim->Status() != UIAnimStatus::IsShow) return;
  if (TouchInput::Of(world()).BackKeyDown()) anim->Hide();
}

}  // namespace lurk
