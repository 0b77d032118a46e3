/*
 * Turns presses and canvas group settings into a tint on the control's graphic. LateUpdate works
 * the tint out from scratch, and Start and both pointer handlers call it directly so the colour is
 * right at once. The groups are asked again on each call, so a changed group needs no
 * notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace lurk {

namespace {
// Interface objects know their canvas group without a search (asked for every button every frame).
const CanvasGroup* GroupOf(const GameObject& object) {
  if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->siblings().group;
  return object.GetComponent<CanvasGroup>();
}
}  // namespace

bool CanvasGroupsAllowInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (const CanvasGroup* g = GroupOf(t->gameObject()); g != nullptr && g->enabled()) {
      if (!g->interactable) return false;
      // A group that ignores its parents ends the walk with a yes, but only after its own
      // interactable flag has passed.
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroupsAllowInteraction(*gameObject());
}

Graphic* Selectable::Target() const {
  return targetGraphic != nullptr ? targetGraphic : gameObject()->GetComponent<Graphic>();
}

void Selectable::Start() { LateUpdate(); }

void Selectable::LateUpdate() {
  Graphic* g = Target();
  if (g == nullptr) return;
  if (!IsInteractable()) {
    g->stateTint = disabledColor;
  } else {
    g->stateTint = pressed_ ? pressedColor : normalColor;
  }
}

void Selectable::OnDisable() {
  // Forgets the press, so the control does not look held when it is enabled again.
  pressed_ = false;
  if (Graphic* g = Target()) g->stateTint = normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
  LateUpdate();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  LateUpdate();
}

}  // namespace lurk
