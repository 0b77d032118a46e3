#include "engine/anim/RotationConstraint.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/GameObject.h"

namespace lurk {

int RotationConstraint::AddSource(const ConstraintSource& source) {
  sources_.push_back(source);
  return static_cast<int>(sources_.size()) - 1;
}

void RotationConstraint::Apply() {
  if (!constraintActive || weight <= 0.0f) return;
  glm::quat blended(1.0f, 0.0f, 0.0f, 0.0f);
  float total = 0.0f;
  for (const ConstraintSource& s : sources_) {
    GameObject* go = s.sourceTransform.Get();
    if (go == nullptr || s.weight <= 0.0f) continue;
    const glm::quat r = go->transform().rotation();
    total += s.weight;
    blended = total == s.weight ? r : glm::slerp(blended, r, s.weight / total);
  }
  if (total <= 0.0f) return;
  Transform& t = gameObject()->transform();
  t.SetRotation(weight >= 1.0f ? blended : glm::slerp(t.rotation(), blended, weight));
}

}  // namespace lurk
