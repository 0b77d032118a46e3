/*
 * Scales the object in x and z from almost nothing to 1, starting over at each enable.
 */
#include "game/look/FloorMark.h"

#include <algorithm>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"

namespace lurk {

void FloorMark::OnEnable() {
  age_ = 0.0f;
  transform()->localScale = glm::vec3(0.001f, 1.0f, 0.001f);
}

void FloorMark::Update() {
  if (age_ > delay + seconds) return;
  age_ += world().time().deltaTime;
  const float t = std::clamp((age_ - delay) / std::max(0.01f, seconds), 0.0f, 1.0f);
  // Quick at first, then settling: at t = 0.5 the mark is already 0.875 of full size.
  const float grown = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  const float s = std::max(0.001f, grown);
  transform()->localScale = glm::vec3(s, 1.0f, s);
}

}  // namespace lurk
