// What a ray cast hit first.
#pragma once

#include <glm/vec3.hpp>

namespace lurk {

class Collider;
class GameObject;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  glm::vec3 point{0.0f};   // on the ray, at the hit
  glm::vec3 normal{0.0f};  // horizontal surface normal
  float distance = 0.0f;   // along the ray from its origin
};

}  // namespace lurk
