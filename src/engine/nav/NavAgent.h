// A navigation agent: walks its scene object over the navigation mesh to a destination, at
// `speed` with `acceleration`, turning towards where it goes, keeping clear of the other agents,
// and stopping within `stoppingDistance`. Speed and the other fields may change at any time.
// Moving the object's transform directly puts the agent there (the nearest mesh point).
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace lurk {

class NavMeshWorld;

class NavAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 720.0f;  // degrees per second
  float stoppingDistance = 0.0f;
  float radius = 0.4f;
  float height = 2.0f;
  bool updateRotation = true;

  // Walks to the nearest mesh point of `target`; false when there is no mesh point near it.
  bool SetDestination(const glm::vec3& target);
  const glm::vec3& destination() const { return destination_; }
  bool hasPath() const { return hasTarget_; }

  bool isStopped() const { return stopped_; }
  void SetIsStopped(bool stopped);
  void Stop() { SetIsStopped(true); }
  void Resume() { SetIsStopped(false); }
  void ResetPath();

  glm::vec3 velocity() const;
  // Distance left along the path to the destination (0 when there is none or it has arrived).
  float remainingDistance() const;
  // Puts the agent at the nearest mesh point of `position`; false when there is none near.
  bool Warp(const glm::vec3& position);
  // True while the agent stands on a mesh and is steered by the crowd.
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavMeshWorld;
  NavMeshWorld* nav_ = nullptr;
  int crowdIndex_ = -1;
  glm::vec3 destination_{0.0f};
  glm::vec3 lastPosition_{0.0f};  // where the crowd last put the transform
  bool hasTarget_ = false;        // a destination is set and not yet reached
  bool requested_ = false;        // the crowd is steering towards destination_
  bool stopped_ = false;
  float sentSpeed_ = -1.0f, sentAcceleration_ = -1.0f, sentRadius_ = -1.0f, sentHeight_ = -1.0f;
};

}  // namespace lurk
