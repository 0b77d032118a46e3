// Where a crew member would see a body, as a shape on the floor: the same rays its eyes cast
// (InteractRadaEnemy), swept round the member. A body is seen when its collider overlaps the
// sight trigger (its centre within the sight radius plus its own radius) and the ray towards its
// centre meets the body before any wall; so in each direction the shape reaches the nearer of the
// sight radius and the first wall, plus a body's radius. Both the picture on the floor and the
// warning colour are read from this shape, so what is drawn is what the member sees.
//
// The shape is swept with evenly spaced rays and refined by bisection wherever two neighbours
// disagree (a wall's corner, a shadow's edge), into fixed storage: building it allocates nothing.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace lurk {

class InteractRadaEnemy;
class PhysicsWorld;

struct SightShape {
  static constexpr int kRays = 120;
  static constexpr int kMaxPoints = 512;

  glm::vec2 origin{0.0f};  // the member's position (x, z)
  float reach = 0.0f;      // the farthest a seen body's centre can be
  float bodyRadius = 0.0f;
  int count = 0;  // rim points, counter-clockwise from +x
  std::array<glm::vec2, kMaxPoints> rim{};
  std::array<float, kMaxPoints> angle{};   // of each rim point, 0 … 2π, increasing
  std::array<bool, kMaxPoints> blocked{};  // a wall stops the sight there (not its radius)

  bool empty() const { return count < 3; }
  // Whether a body whose centre is at `p` (x, z) lies inside.
  bool Contains(glm::vec2 p) const;
  // Rim point i as drawn on the floor: at a wall the picture stops at the wall's face (the body's
  // radius beyond it lies inside the wall, where no body can be).
  glm::vec2 DrawnRim(int i) const;
};

class CrewSight {
 public:
  // The shape of a sight of `radius` from `origin`, cut by what `blockMask` names, for bodies of
  // `bodyRadius`.
  static void Build(const PhysicsWorld& physics, glm::vec3 origin, float radius, float bodyRadius,
                    std::uint32_t blockMask, SightShape& out);
  // The shape of this member's eyes as they are now (its position, its trigger's radius, its ray
  // mask); empty when it cannot report (dead, never reports, no trigger).
  static void Build(const PhysicsWorld& physics, const InteractRadaEnemy& eyes, SightShape& out);
  // What stops a sight ray: the eyes' mask without the layers bodies lie on (a ray that meets any
  // crew member, alive or dead, is a report, so bodies never hide anything).
  static std::uint32_t BlockMask(std::uint32_t enviMask);
};

}  // namespace lurk
