/*
 * Answers each change of the text with a routine that toggles the fitter across frames.
 */
#include "game/ui/ContentSizeHelper.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace lurk {

void ContentSizeHelper::Start() {
  if (contentText == nullptr) return;
  // Held as a Ref so a text that outlives this component calls nothing.
  Ref<ContentSizeHelper> self(this);
  contentText->onTextChanged.AddListener([self] {
    if (self) self->UpdateLayout();
  });
}

void ContentSizeHelper::UpdateLayout() {
  // A change while inactive is dropped, not queued.
  if (isActiveAndEnabled()) StartRoutine(Refit());
}

Routine ContentSizeHelper::Refit() {
  if (contentSizeFitter == nullptr) co_return;
  co_await EndOfFrame{};
  contentSizeFitter->SetEnabled(false);
  co_await NextFrame{};
  co_await EndOfFrame{};
  contentSizeFitter->SetEnabled(true);
}

}  // namespace lurk
