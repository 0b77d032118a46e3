/*
 * Passes each pointer event to the matching list of actions, in the order they were added; a press
 * runs the panel's own actions before the world's listeners.
 */
#include "game/gameplay/TouchPanelEventScript.h"

namespace lurk {

namespace {
void NoPointer(glm::vec3) {}

void Run(const std::vector<TouchPanelEventScript::PanelAction>& actions, PointerEventData& e) {
  for (const auto& action : actions) {
    // Calling an empty std::function throws, so unset entries are skipped.
    if (action) action(e);
  }
}
}  // namespace

TouchPanelEventScript::State::State() { OnPointerDownHandle.Add(PointerList::Callback(&NoPointer)); }

void TouchPanelEventScript::OnPointerDown(PointerEventData& e) {
  Run(onPointerDown, e);
  OnPointerDownHandle.Invoke(glm::vec3(e.position.x, e.position.y, 0.0f));
}

void TouchPanelEventScript::OnPointerUp(PointerEventData& e) { Run(onPointerUp, e); }
void TouchPanelEventScript::OnBeginDrag(PointerEventData& e) { Run(onBeginDrag, e); }
void TouchPanelEventScript::OnDrag(PointerEventData& e) { Run(onDrag, e); }
void TouchPanelEventScript::OnEndDrag(PointerEventData& e) { Run(onEndDrag, e); }

}  // namespace lurk
