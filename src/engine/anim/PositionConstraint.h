// Keeps an object placed at its sources: each LateUpdate (after the tweens) its world position
// moves towards the weighted average of the sources' positions plus `translationOffset`, by
// `weight` (1 = exactly there, 0 = left wherever it is, so a tween may take over). With no live
// source the target is `translationAtRest`. A camera rig follows a character this way; a lamp
// hangs over one.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace lurk {

class PositionConstraint : public Component {
 public:
  bool constraintActive = true;
  float weight = 1.0f;
  glm::vec3 translationOffset{0.0f};
  glm::vec3 translationAtRest{0.0f};

  // Sets the source at `index` (the list grows as needed); a null object clears that slot.
  void SetSource(int index, GameObject* source, float sourceWeight = 1.0f);
  void ClearSources() { sources_.clear(); }

  // The point the constraint pulls towards now (before `weight`).
  glm::vec3 TargetPosition() const;
  void Apply();
  void LateUpdate() override { Apply(); }

 private:
  struct Slot {
    Ref<GameObject> object;
    float weight = 1.0f;
  };
  std::vector<Slot> sources_;
};

}  // namespace lurk
