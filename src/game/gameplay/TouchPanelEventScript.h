// The full-screen touch panel behind the in-game interface. Each pointer event runs the actions
// wired to it on the panel; a press also tells every OnPointerDownHandle listener where it was
// (screen x, screen y, 0) — the stage controller resumes a paused game with it.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/core/CallbackList.h"
#include "game/core/WorldState.h"

namespace lurk {

class TouchPanelEventScript : public Component,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IBeginDragHandler,
                              public IDragHandler,
                              public IEndDragHandler {
 public:
  using PointerList = CallbackList<void(glm::vec3)>;
  using PanelAction = std::function<void(PointerEventData&)>;

  // The current world's listeners (see WorldState.h); each world's list starts with one listener
  // that does nothing.
  struct State {
    State();
    PointerList OnPointerDownHandle;
  };
  static constexpr WorldField<State, &State::OnPointerDownHandle> OnPointerDownHandle{};

  std::vector<PanelAction> onPointerDown, onPointerUp, onBeginDrag, onDrag, onEndDrag;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
};

}  // namespace lurk
