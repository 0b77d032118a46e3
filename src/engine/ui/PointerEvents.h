// Pointer events of the UI: what a press, release, click or drag tells the element under the
// finger, and the interfaces a component implements to receive each kind. An event goes to the
// topmost raycast target under the pointer and bubbles up to the first object with a receiver.
#pragma once

#include <glm/glm.hpp>

namespace lurk {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.0f};  // screen pixels, y up
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};
  GameObject* pressed = nullptr;  // the object that received the press
  GameObject* hit = nullptr;      // the raycast target under the pointer now
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace lurk
