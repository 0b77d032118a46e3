// Keeps an object turned like its sources: each LateUpdate its world rotation becomes the
// weighted blend of the sources' rotations (a HUD over a character faces like the camera).
// Sources that no longer exist are skipped; with no live source the rotation is left alone.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace lurk {

struct ConstraintSource {
  Ref<GameObject> sourceTransform;
  float weight = 1.0f;
};

class RotationConstraint : public Component {
 public:
  bool constraintActive = true;
  float weight = 1.0f;  // how much of the sources' rotation is applied (0..1)

  int AddSource(const ConstraintSource& source);

  // Applies the sources now (LateUpdate does it every frame).
  void Apply();
  void LateUpdate() override { Apply(); }

 private:
  std::vector<ConstraintSource> sources_;
  // What the last full application worked from and wrote.
  bool held_ = false;
  glm::quat heldSource_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat heldParent_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat heldLocal_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace lurk
