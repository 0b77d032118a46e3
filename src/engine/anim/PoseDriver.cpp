/*
 * Applies the animator's body offset to the rest pose captured in Awake, not to the current pose,
 * so offsets do not pile up over frames.
 */
#include "engine/anim/PoseDriver.h"

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"

namespace lurk {

void PoseDriver::Awake() {
  if (animator == nullptr) animator = GetComponent<Animator>();
  restPosition_ = transform()->localPosition;
  restRotation_ = transform()->localRotation;
}

void PoseDriver::LateUpdate() {
  if (animator == nullptr) return;
  const JointOffset& body = animator->pose().body;
  Transform* t = transform();
  // The rest rotation turns the offset into the figure's own axes.
  t->localPosition = restPosition_ + restRotation_ * body.position;
  t->localRotation = restRotation_ * QuatFromEulerDegrees(body.rotation);
}

}  // namespace lurk
