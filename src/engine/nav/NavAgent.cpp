/*
 * Passes an agent's orders on to the NavMeshWorld it is registered with, whose Detour crowd does
 * the steering. A destination is first snapped to the mesh and remembered here; hasTarget_
 * outlives a stop, so resuming requests the same destination again. Without a nav world,
 * SetDestination and Warp fail and the readings are zero.
 */
#include "engine/nav/NavAgent.h"

#include <DetourCrowd.h>

#include "engine/app/World.h"
#include "engine/nav/NavMeshWorld.h"

namespace lurk {

bool NavAgent::SetDestination(const glm::vec3& target) {
  if (nav_ == nullptr) return false;
  const auto hit = nav_->SamplePosition(target, 4.0f);
  if (!hit) return false;
  const bool same = glm::length(hit->position - destination_) < 0.01f;
  // Repeating an order must not restart the path: a point within 0.01 of the current destination
  // needs no new request if the crowd is heading there or the agent has arrived.
  if (same && (requested_ ||
               (!hasTarget_ && !stopped_ && nav_->Remaining(*this) <= std::max(stoppingDistance, 0.05f)))) {
    return true;  // already walking there, or already there
  }
  destination_ = hit->position;
  hasTarget_ = true;
  // While stopped the target is only stored; SetIsStopped(false) sends the request.
  if (!stopped_) nav_->Request(*this);
  return true;
}

void NavAgent::SetIsStopped(bool stopped) {
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  if (nav_ == nullptr || nav_->crowd_ == nullptr || crowdIndex_ < 0) return;
  if (stopped) {
    nav_->crowd_->resetMoveTarget(crowdIndex_);
    requested_ = false;
  } else if (hasTarget_) {
    nav_->Request(*this);
  }
}

void NavAgent::ResetPath() {
  hasTarget_ = false;
  requested_ = false;
  if (nav_ != nullptr && nav_->crowd_ != nullptr && crowdIndex_ >= 0)
    nav_->crowd_->resetMoveTarget(crowdIndex_);
}

glm::vec3 NavAgent::velocity() const {
  if (nav_ == nullptr || nav_->crowd_ == nullptr || crowdIndex_ < 0) return glm::vec3(0.0f);
  const float* v = nav_->crowd_->getAgent(crowdIndex_)->vel;
  return {v[0], v[1], v[2]};
}

float NavAgent::remainingDistance() const {
  if (!hasTarget_ || nav_ == nullptr) return 0.0f;
  return nav_->Remaining(*this);
}

bool NavAgent::Warp(const glm::vec3& position) {
  if (nav_ == nullptr) return false;
  const auto hit = nav_->SamplePosition(position, 4.0f);
  if (!hit) return false;
  // Unplaced before the transform moves and placed again after it, so Place sees the new position.
  nav_->Unplace(*this);
  gameObject()->transform().SetPosition(hit->position);
  return nav_->Place(*this);
}

void NavAgent::OnEnable() {
  if (NavMeshWorld* nav = world().GetService<NavMeshWorld>()) nav->AddAgent(*this);
}

void NavAgent::OnDisable() {
  if (nav_ != nullptr) nav_->RemoveAgent(*this);
}

void NavAgent::OnDestroy() {
  if (nav_ != nullptr) nav_->RemoveAgent(*this);
}

}  // namespace lurk
