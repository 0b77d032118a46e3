// A scroll view: dragging moves its content inside the viewport (its own rectangle unless one is
// set), kept within bounds, gliding on after release and slowing down.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/ui/PointerEvents.h"

namespace lurk {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second

  glm::vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;

  // Moves the content by a local offset and keeps it inside the bounds.
  void MoveContent(glm::vec2 localDelta);

 private:
  RectTransform* View() const;
  glm::vec2 ToLocalDelta(glm::vec2 screenDelta) const;
  void Clamp();
  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
};

}  // namespace lurk
