// Base of the controls a player presses (buttons, toggles, sliders): whether it is interactable
// (itself and every canvas group above it) and the colour tint of its target graphic when pressed
// or disabled.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/ui/PointerEvents.h"

namespace lurk {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // defaults to the graphic on the same object
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable here and allowed by every canvas group above.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  Graphic* Target() const;
  bool pressed_ = false;
};

// Whether the canvas groups above `object` (and on it) let it be used.
bool CanvasGroupsAllowInteraction(const GameObject& object);

}  // namespace lurk
