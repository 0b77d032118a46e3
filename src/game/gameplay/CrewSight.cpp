#include "game/gameplay/CrewSight.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/InteractRadaEnemy.h"

namespace lurk {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kBisections = 7;  // a 3° gap narrowed to about 0.02°

// What one ray met: how far the sight reaches that way, and what stopped it.
struct Ray {
  float angle = 0.0f;
  float distance = 0.0f;          // to the wall, or the sight radius
  const void* blocker = nullptr;  // the wall's collider; nullptr when nothing was in reach
  glm::vec2 normal{0.0f};
};

struct Caster {
  const PhysicsWorld& physics;
  glm::vec3 origin;
  float radius;
  std::uint32_t mask;

  Ray Cast(float angle) const {
    Ray r;
    r.angle = angle;
    r.distance = radius;
    RaycastHit hit;
    const glm::vec3 dir(std::cos(angle), 0.0f, std::sin(angle));
    if (physics.Raycast(origin, dir, radius, mask, hit)) {
      r.distance = std::min(radius, hit.distance);
      r.blocker = hit.collider;
      r.normal = glm::vec2(hit.normal.x, hit.normal.z);
    }
    return r;
  }
};

// Two rays see the same straight edge (the same face of one wall, or the open rim): the shape
// between them is their chord.
bool SameEdge(const Ray& a, const Ray& b) {
  if (a.blocker != b.blocker) return false;
  if (a.blocker == nullptr) return true;
  return glm::dot(a.normal, b.normal) > 0.999f;
}

}  // namespace

bool SightShape::Contains(glm::vec2 p) const {
  if (empty()) return false;
  const glm::vec2 d = p - origin;
  const float r2 = glm::dot(d, d);
  if (r2 >= reach * reach) return false;
  if (r2 < 1e-8f) return true;
  float a = std::atan2(d.y, d.x);
  if (a < 0.0f) a += kTwoPi;
  // The sector [angle[i], angle[i + 1]) holding the point; the last one wraps to the first.
  const float* first = angle.data();
  const float* last = first + count;
  const float* up = std::upper_bound(first, last, a);
  const int j = static_cast<int>(up - first);
  const int i = (j + count - 1) % count;
  const int k = j % count;
  const glm::vec2 e = rim[static_cast<std::size_t>(k)] - rim[static_cast<std::size_t>(i)];
  const glm::vec2 q = p - rim[static_cast<std::size_t>(i)];
  // Counter-clockwise rim: the inside is to the left of each edge.
  return e.x * q.y - e.y * q.x > 0.0f;
}

glm::vec2 SightShape::DrawnRim(int i) const {
  const auto n = static_cast<std::size_t>(i);
  if (!blocked[n]) return rim[n];
  return rim[n] - bodyRadius * glm::vec2(std::cos(angle[n]), std::sin(angle[n]));
}

std::uint32_t CrewSight::BlockMask(std::uint32_t enviMask) {
  const std::uint32_t crew =
      (1u << GameLayers::Enemy) | (1u << GameLayers::Die) | (1u << GameLayers::DieHidden);
  return enviMask & ~crew;
}

void CrewSight::Build(const PhysicsWorld& physics, glm::vec3 origin, float radius, float bodyRadius,
                      std::uint32_t blockMask, SightShape& out) {
  out.origin = glm::vec2(origin.x, origin.z);
  out.reach = radius + bodyRadius;
  out.bodyRadius = bodyRadius;
  out.count = 0;
  if (!(radius > 0.0f)) return;
  const Caster caster{physics, origin, radius, blockMask};
  auto add = [&](const Ray& r) {
    if (out.count >= SightShape::kMaxPoints) return;
    const float d = r.distance + bodyRadius;
    const auto n = static_cast<std::size_t>(out.count++);
    out.angle[n] = r.angle;
    out.blocked[n] = r.blocker != nullptr;
    out.rim[n] = out.origin + d * glm::vec2(std::cos(r.angle), std::sin(r.angle));
  };
  // Room kept for the refinements still to come: the even rays always fit.
  constexpr int kRefineRoom = SightShape::kMaxPoints - SightShape::kRays;
  int refinements = 0;
  const Ray start = caster.Cast(0.0f);
  Ray prev = start;
  add(prev);
  for (int i = 1; i <= SightShape::kRays; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(SightShape::kRays);
    Ray next = i == SightShape::kRays ? start : caster.Cast(a);
    if (i == SightShape::kRays) next.angle = kTwoPi;
    if (!SameEdge(prev, next) && refinements + 2 <= kRefineRoom) {
      // Narrow the change down to the last ray like `prev` and the first like `next`.
      Ray lo = prev, hi = next;
      for (int b = 0; b < kBisections; ++b) {
        const Ray mid = caster.Cast(0.5f * (lo.angle + hi.angle));
        if (SameEdge(lo, mid)) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
      if (lo.angle > prev.angle) add(lo);
      if (hi.angle < next.angle) add(hi);
      refinements += 2;
    }
    if (i < SightShape::kRays) add(next);
    prev = next;
  }
}

void CrewSight::Build(const PhysicsWorld& physics, const InteractRadaEnemy& eyes, SightShape& out) {
  out.count = 0;
  const EnemyController* member = eyes.controller;
  if (member == nullptr || member->isDead || eyes.ignoreScan || eyes.sphereCollider == nullptr) return;
  // A body is a crew member: as wide as this one.
  const CapsuleCollider* body = member->gameObject()->GetComponent<CapsuleCollider>();
  const float bodyRadius = body != nullptr ? body->radius : 0.0f;
  Build(physics, member->transform()->position(), eyes.sphereCollider->radius, bodyRadius,
        BlockMask(eyes.enviMask), out);
}

}  // namespace lurk
