#include "game/gameplay/TouchPanelEventScript.h"

namespace lurk {

namespace {
void NoPointer(glm::vec3) {}

TouchPanelEventScript::PointerList MakePointerList() {
  TouchPanelEventScript::PointerList list;
  list.Add(TouchPanelEventScript::PointerList::Callback(&NoPointer));
  return list;
}

void Run(const std::vector<TouchPanelEventScript::PanelAction>& actions, glm::vec2 screen) {
  for (const auto& action : actions) {
    if (action) action(screen);
  }
}
}  // namespace

TouchPanelEventScript::PointerList TouchPanelEventScript::OnPointerDownHandle = MakePointerList();

void TouchPanelEventScript::OnPointerDown(glm::vec2 screen) {
  Run(onPointerDown, screen);
  OnPointerDownHandle.Invoke(glm::vec3(screen.x, screen.y, 0.0f));
}

void TouchPanelEventScript::OnPointerUp(glm::vec2 screen) { Run(onPointerUp, screen); }
void TouchPanelEventScript::OnBeginDrag(glm::vec2 screen) { Run(onBeginDrag, screen); }
void TouchPanelEventScript::OnDrag(glm::vec2 screen) { Run(onDrag, screen); }
void TouchPanelEventScript::OnEndDrag(glm::vec2 screen) { Run(onEndDrag, screen); }

}  // namespace lurk
