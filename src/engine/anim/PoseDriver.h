// Shows an animator's procedural motion on a one-piece figure: each LateUpdate, after the
// animator on the same object has advanced, the object's local pose becomes its rest pose moved
// and turned by the pose's body offset (a figure bobs as it breathes, bends over its work, falls).
// Add it after the Animator so it runs after it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Component.h"

namespace lurk {

class Animator;

class PoseDriver : public Component {
 public:
  Animator* animator = nullptr;  // the animator on the same object when left empty

  void Awake() override;
  void LateUpdate() override;

 private:
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace lurk
