// The full-screen touch panel behind the in-game interface. Each pointer event runs the actions
// wired to it on the panel; a press also tells every OnPointerDownHandle listener where it was
// (screen x, screen y, 0) — the stage controller resumes a paused game with it.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "game/core/CallbackList.h"

namespace lurk {

class TouchPanelEventScript : public Component {
 public:
  using PointerList = CallbackList<void(glm::vec3)>;
  using PanelAction = std::function<void(glm::vec2 screen)>;

  // Starts with one listener that does nothing.
  static PointerList OnPointerDownHandle;

  std::vector<PanelAction> onPointerDown, onPointerUp, onBeginDrag, onDrag, onEndDrag;

  void OnPointerDown(glm::vec2 screen);
  void OnPointerUp(glm::vec2 screen);
  void OnBeginDrag(glm::vec2 screen);
  void OnDrag(glm::vec2 screen);
  void OnEndDrag(glm::vec2 screen);
};

}  // namespace lurk
