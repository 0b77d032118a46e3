#include "engine/ui/Selectable.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace lurk {

bool CanvasGroupsAllowInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroupsAllowInteraction(*gameObject()); }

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
