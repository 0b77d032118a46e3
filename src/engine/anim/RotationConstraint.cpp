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
  if (weight < 1.0f) {
    t.SetRotation(glm::slerp(t.rotation(), blended, weight));
    return;
  }
  // Fully held: while neither the sources nor what the object hangs on turned (and nothing else
  // turned the object), the rotation it has is the one it would get.
  const Transform* parent = t.parent();
  const glm::quat above = parent != nullptr ? parent->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (held_ && blended == heldSource_ && above == heldParent_ && t.localRotation == heldLocal_) return;
  t.localRotation =
      parent != nullptr ? glm::normalize(glm::inverse(above) * blended) : glm::normalize(blended);
  held_ = true;
  heldSource_ = blended;
  heldParent_ = above;
  heldLocal_ = t.localRotation;
}

}  // namespace lurk
