/*
 * Stores each pose relative to the parent and works out world values on request by climbing the
 * parent chain, so moving a parent needs no update of its children. World setters convert back
 * into the parent's space and write only the local fields. SetParent keeps the parent pointer and
 * the child list in step, then lets the GameObject refresh its active state.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

namespace lurk {

// Rotation order Z, then X, then Y (yaw applied last), degrees in and out.
glm::quat QuatFromEulerDegrees(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts on a vector first, hence Z, X, Y.
  return qy * qx * qz;
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz; m[col][row]
  float sx = -m[2][1];
  // Rounding can push the value just past 1, where asin returns NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  // Pitch comes out between -90 and 90, so angles may read back differently from how they were
  // set: 100, 0, 0 returns as 80, 180, 180, the same rotation.
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about a degree of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart. Roll is set to 0 and yaw takes the whole turn: pitch 90, yaw 30, roll
    // 10 reads as 90, 20, 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0.0f) deg[i] += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which this turns into 0.
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

glm::vec3 Transform::localEulerAngles() const { return EulerDegreesFromQuat(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation = QuatFromEulerDegrees(degrees);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1.0f), localScale);
  return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

// Walks up the chain applying each parent's scale, rotation and offset to the point: the same
// result as the parents' matrix product, without building a 4x4 matrix per level.
glm::vec3 Transform::position() const {
  glm::vec3 p = localPosition;
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
    // Scale, then rotate, then offset, the same order as in localToWorldMatrix.
    p = t->localPosition + t->localRotation * (t->localScale * p);
  }
  return p;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
  if (parent_ == nullptr) {
    localPosition = worldPosition;
  } else {
    localPosition = glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(worldPosition, 1.0f));
  }
}

glm::quat Transform::rotation() const {
  return parent_ != nullptr ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& worldRotation) {
  localRotation = parent_ != nullptr ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation;
  localRotation = glm::normalize(localRotation);
}

glm::vec3 Transform::eulerAngles() const { return EulerDegreesFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

glm::vec3 Transform::lossyScale() const {
  // Multiplied axis by axis without regard to rotation, so it is only approximate for a rotated
  // child of an unevenly scaled parent.
  return parent_ != nullptr ? parent_->lossyScale() * localScale : localScale;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target at our own position gives no direction to normalize, so the rotation is left alone.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // Our forward is +Z; glm::quatLookAt looks down -Z, so flip the direction.
  SetRotation(glm::quatLookAt(-dir, up));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // Multiplying on the right turns about the object's own axes, not the parent's.
  localRotation = glm::normalize(localRotation * QuatFromEulerDegrees(eulerDegrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  if (newParent != nullptr && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
  // Read before the links change, because these getters follow parent_.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
  }
  parent_ = newParent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 ps = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 2 gives 3. A parent scale of 0 cannot be divided out,
    // so the world value is stored as it is.
    for (int i = 0; i < 3; ++i) localScale[i] = ps[i] != 0.0f ? worldScale[i] / ps[i] : worldScale[i];
  }
  // Comes last because it can fire OnEnable or OnDisable, which should see the finished links and
  // pose.
  gameObject_->OnParentChanged();
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->gameObject().name == part) {
        next = c;
        break;
      }
    }
    // Only the first child with a matching name is followed; a failure deeper down does not try
    // its namesakes.
    if (next == nullptr) return nullptr;
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& list = parent_->children_;
  std::erase(list, this);
  // The index counts positions with this child taken out: moving A to 1 in A, B, C gives B, A, C.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  parent_->gameObject_->OnChildrenReordered();
}

void Transform::SetAsLastSibling() {
  if (parent_ == nullptr) return;
  // One past the end once this child is taken out; the clamp brings it back to the last place.
  SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    // A transform counts as a child of itself.
    if (t == other) return true;
  }
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

}  // namespace lurk
