/*
 * Pulls an object towards the weighted average of its sources' world positions, worked out afresh
 * on each call.
 */
#include "engine/anim/PositionConstraint.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/object/GameObject.h"

namespace lurk {

void PositionConstraint::SetSource(int index, GameObject* source, float sourceWeight) {
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  if (sources_.size() <= i) sources_.resize(i + 1);
  sources_[i].object = source;
  sources_[i].weight = sourceWeight;
}

glm::vec3 PositionConstraint::TargetPosition() const {
  glm::vec3 sum(0.0f);
  float total = 0.0f;
  for (const Slot& s : sources_) {
    const GameObject* o = s.object.Get();
    if (o == nullptr || s.weight <= 0.0f) continue;
    sum += o->transform().position() * s.weight;
    total += s.weight;
  }
  if (total <= 0.0f) return translationAtRest;
  // Dividing by the total means weights need not add up to 1: positions 0 and 10 weighted 1 and 3
  // average 7.5.
  return sum / total + translationOffset;
}

void PositionConstraint::Apply() {
  if (!constraintActive || weight <= 0.0f) return;
  Transform* t = transform();
  const float w = std::min(weight, 1.0f);
  // Below full weight each call closes only that share of the remaining gap.
  t->SetPosition(glm::mix(t->position(), TargetPosition(), w));
}

}  // namespace lurk
