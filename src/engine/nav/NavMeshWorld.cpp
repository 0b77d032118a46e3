#include "engine/nav/NavMeshWorld.h"

#include <DetourCrowd.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/GameObject.h"

namespace lurk {

namespace {

constexpr float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};  // how far an agent may stand off the mesh
constexpr float kArrived = 0.05f;

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

dtCrowdAgentParams ParamsOf(const NavAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, a.radius);
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  // Avoidance steers around the others and the crowd never lets two agents overlap. No separation:
  // it pushes over the whole query range (metres, not a body width) and kept walkers from ever
  // reaching a stop that another agent stands near.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE;
  p.separationWeight = 0.0f;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

}  // namespace

void NavMeshWorld::CrowdFree::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavMeshWorld::NavMeshWorld(World& world) : world_(&world) { agents_.reserve(64); }

NavMeshWorld::~NavMeshWorld() {
  if (systemId_ != 0) world_->RemoveSystem(systemId_);
  for (NavAgent* a : agents_) {
    a->nav_ = nullptr;
    a->crowdIndex_ = -1;
  }
  for (NavMeshSurface* s : surfaces_) s->registeredIn_ = nullptr;
}

NavMeshWorld& NavMeshWorld::Install(World& world) {
  NavMeshWorld* nav = world.AddOwnedService(std::make_unique<NavMeshWorld>(world));
  nav->systemId_ =
      world.AddSystem(FramePhase::AfterUpdate, [nav](World& w) { nav->Update(w.time().deltaTime); });
  return *nav;
}

std::optional<NavMeshHit> NavMeshWorld::SamplePosition(const glm::vec3& point, float maxDistance) const {
  if (!(maxDistance >= 0.0f) || !std::isfinite(point.x) || !std::isfinite(point.y) ||
      !std::isfinite(point.z)) {
    return std::nullopt;
  }
  const float e = std::min(maxDistance, 1000.0f);
  const float extents[3] = {e, e, e};
  const float p[3] = {point.x, point.y, point.z};
  std::optional<NavMeshHit> best;
  for (const NavMeshSurface* s : surfaces_) {
    const NavMeshData* d = s->data_.get();
    if (d == nullptr) continue;
    dtPolyRef ref = 0;
    float nearest[3];
    // A success with ref 0 means nothing was near.
    if (dtStatusFailed(d->query->findNearestPoly(p, extents, &d->filter, &ref, nearest)) || ref == 0)
      continue;
    const float dist = glm::length(V(nearest) - point);
    if (dist > maxDistance) continue;
    if (!best || dist < best->distance) best = NavMeshHit{V(nearest), dist};
  }
  return best;
}

void NavMeshWorld::AddSurface(NavMeshSurface& surface) {
  if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end())
    surfaces_.push_back(&surface);
  RebuildCrowd();
}

void NavMeshWorld::RemoveSurface(NavMeshSurface& surface) {
  auto it = std::find(surfaces_.begin(), surfaces_.end(), &surface);
  if (it == surfaces_.end()) return;
  surfaces_.erase(it);
  if (crowdMesh_ == surface.data_) RebuildCrowd();
}

void NavMeshWorld::RebuildCrowd() {
  for (NavAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->requested_ = false;
  }
  crowd_.reset();
  crowdMesh_.reset();
  if (surfaces_.empty()) return;
  crowdMesh_ = surfaces_.back()->data_;
  if (!crowdMesh_) return;
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(kMaxAgents, 1.0f, crowdMesh_->mesh.get())) {
    Log::Error("[NavMesh] The crowd could not be created");
    crowd_.reset();
    return;
  }
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  // One refinement pass: crew walk slowly and a coarse sampling still keeps them apart.
  avoid.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  for (NavAgent* a : agents_) Place(*a);
}

void NavMeshWorld::AddAgent(NavAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
  agents_.push_back(&agent);
  agent.nav_ = this;
  Place(agent);
}

void NavMeshWorld::RemoveAgent(NavAgent& agent) {
  Unplace(agent);
  std::erase(agents_, &agent);
  agent.nav_ = nullptr;
}

bool NavMeshWorld::Place(NavAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ >= 0) return agent.crowdIndex_ >= 0;
  Transform& t = agent.gameObject()->transform();
  const glm::vec3 pos = t.position();
  const float p[3] = {pos.x, pos.y, pos.z};
  dtPolyRef ref = 0;
  float nearest[3];
  const dtNavMeshQuery* q = crowd_->getNavMeshQuery();
  if (dtStatusFailed(q->findNearestPoly(p, kPlaceExtents, crowd_->getFilter(0), &ref, nearest)) || ref == 0)
    return false;
  dtCrowdAgentParams params = ParamsOf(agent);
  const int idx = crowd_->addAgent(nearest, &params);
  if (idx < 0) {
    Log::Warningf("[NavMesh] No room in the crowd for {}", agent.gameObject()->name);
    return false;
  }
  agent.crowdIndex_ = idx;
  agent.sentSpeed_ = agent.speed;
  agent.sentAcceleration_ = agent.acceleration;
  agent.sentRadius_ = agent.radius;
  agent.sentHeight_ = agent.height;
  t.SetPosition(V(nearest));
  agent.lastPosition_ = V(nearest);
  agent.requested_ = false;
  if (agent.hasTarget_ && !agent.stopped_) Request(agent);
  return true;
}

void NavMeshWorld::Unplace(NavAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.requested_ = false;
}

void NavMeshWorld::Request(NavAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  const float p[3] = {agent.destination_.x, agent.destination_.y, agent.destination_.z};
  dtPolyRef ref = 0;
  float nearest[3];
  const dtNavMeshQuery* q = crowd_->getNavMeshQuery();
  if (dtStatusFailed(q->findNearestPoly(p, kPlaceExtents, crowd_->getFilter(0), &ref, nearest)) || ref == 0)
    return;
  agent.requested_ = crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest);
}

float NavMeshWorld::Remaining(const NavAgent& agent) const {
  if (!crowd_ || agent.crowdIndex_ < 0) {
    return glm::length(agent.destination_ - agent.gameObject()->transform().position());
  }
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  glm::vec3 at = V(ag->npos);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
    return glm::length(agent.destination_ - at);
  float sum = 0.0f;
  for (int i = 0; i < ag->ncorners; ++i) {
    const glm::vec3 c = V(&ag->cornerVerts[i * 3]);
    sum += glm::length(c - at);
    at = c;
  }
  if ((ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) == 0)
    sum += glm::length(agent.destination_ - at);
  return sum;
}

void NavMeshWorld::Update(float dt) {
  if (!crowd_) return;
  for (NavAgent* a : agents_) {
    if (a->crowdIndex_ < 0) {
      Place(*a);
      continue;
    }
    // Somebody moved the object: the agent goes with it.
    if (glm::length(a->gameObject()->transform().position() - a->lastPosition_) > 1e-3f) {
      Unplace(*a);
      Place(*a);
      continue;
    }
    if (a->speed != a->sentSpeed_ || a->acceleration != a->sentAcceleration_ || a->radius != a->sentRadius_ ||
        a->height != a->sentHeight_) {
      const dtCrowdAgentParams params = ParamsOf(*a);
      crowd_->updateAgentParameters(a->crowdIndex_, &params);
      a->sentSpeed_ = a->speed;
      a->sentAcceleration_ = a->acceleration;
      a->sentRadius_ = a->radius;
      a->sentHeight_ = a->height;
    }
  }
  if (!(dt > 0.0f)) return;
  crowd_->update(dt, nullptr);
  for (NavAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    Transform& t = a->gameObject()->transform();
    const glm::vec3 pos = V(ag->npos);
    t.SetPosition(pos);
    a->lastPosition_ = pos;
    const glm::vec3 v = V(ag->vel);
    if (a->updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
      const glm::quat want = glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0, 1, 0));
      const glm::quat have = t.rotation();
      const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(want, have)))));
      const float step = a->angularSpeed * dt;
      t.SetRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(have, want, step / angle));
    }
    if (a->hasTarget_ && a->requested_ && Remaining(*a) <= std::max(a->stoppingDistance, kArrived)) {
      crowd_->resetMoveTarget(a->crowdIndex_);
      a->requested_ = false;
      a->hasTarget_ = false;
    }
  }
}

}  // namespace lurk

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The crowd asks its proximity grid for the agents near each agent every update. The library's
// own query checks every id it finds against all ids found so far, which in a crowded room (32
// agents in range) is most of the crowd's neighbour search. The crowd calls the query through the
// dynamic linker, so this definition takes its place: the same cells in the same order, the same
// ids in the same order (tested against the library's own), with the ids seen kept in a bit set.
int dtProximityGrid::queryItems(const float minx, const float miny, const float maxx, const float maxy,
                                unsigned short* ids, const int maxIds) const {
  if (maxIds <= 0) return 0;
  const int x0 = static_cast<int>(std::floor(minx * m_invCellSize));
  const int y0 = static_cast<int>(std::floor(miny * m_invCellSize));
  const int x1 = static_cast<int>(std::floor(maxx * m_invCellSize));
  const int y1 = static_cast<int>(std::floor(maxy * m_invCellSize));
  constexpr unsigned kSeenIds = 512;  // the crowd's ids are agent indices, far below this
  std::array<std::uint64_t, kSeenIds / 64> seen{};
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // The grid's own bucket of the cell (the hash its items were added with), wrapping as
      // unsigned arithmetic does rather than overflowing an int.
      const unsigned hash = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
      const auto bucket = static_cast<int>(hash & static_cast<unsigned>(m_bucketsSize - 1));
      for (unsigned short i = m_buckets[bucket]; i != 0xffff; i = m_pool[i].next) {
        const Item& item = m_pool[i];
        if (item.x != x || item.y != y) continue;
        if (item.id < kSeenIds) {
          std::uint64_t& word = seen[item.id / 64];
          const std::uint64_t bit = std::uint64_t{1} << (item.id % 64);
          if ((word & bit) != 0) continue;
          word |= bit;
        } else if (std::find(ids, ids + n, item.id) != ids + n) {
          continue;
        }
        ids[n++] = item.id;
        if (n == maxIds) return n;  // full: nothing after this could be added
      }
    }
  }
  return n;
}
#endif
