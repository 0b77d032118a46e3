// The navigation service of a World: the meshes of the active navigation surfaces, nearest-point
// sampling over all of them, and the crowd that steers every NavAgent (agents keep apart from one
// another). The crowd runs on the mesh built last; it is stepped after Update on scaled time, so
// agents stand still while the game is paused. Reach it with world.GetService<NavMeshWorld>().
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMeshHit.h"

class dtCrowd;

namespace lurk {

class World;
class NavAgent;
class NavMeshSurface;
struct NavMeshData;

class NavMeshWorld {
 public:
  static constexpr int kMaxAgents = 128;

  explicit NavMeshWorld(World& world);
  ~NavMeshWorld();
  NavMeshWorld(const NavMeshWorld&) = delete;
  NavMeshWorld& operator=(const NavMeshWorld&) = delete;

  // Creates the service, owned by the world, and hooks it into the frame.
  static NavMeshWorld& Install(World& world);

  // The nearest point of any mesh within maxDistance of `point`, or none.
  std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance) const;

  // Advances every agent by dt seconds (the World calls it every frame with the scaled delta).
  void Update(float dt);

  bool hasMesh() const { return !surfaces_.empty(); }
  std::size_t agentCount() const { return agents_.size(); }
  // The library's crowd itself, for measurements against the raw library (bench/).
  const dtCrowd* rawCrowd() const { return crowd_.get(); }

 private:
  friend class NavMeshSurface;
  friend class NavAgent;

  void AddSurface(NavMeshSurface& surface);
  void RemoveSurface(NavMeshSurface& surface);
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);
  void RebuildCrowd();
  bool Place(NavAgent& agent);    // into the crowd at its transform's position
  void Unplace(NavAgent& agent);  // out of the crowd
  void Request(NavAgent& agent);  // (re)sends its move target
  float Remaining(const NavAgent& agent) const;

  World* world_;
  int systemId_ = 0;
  std::vector<NavMeshSurface*> surfaces_;   // in the order they were added
  std::shared_ptr<NavMeshData> crowdMesh_;  // the mesh the crowd runs on
  struct CrowdFree {
    void operator()(dtCrowd* c) const;
  };
  std::unique_ptr<dtCrowd, CrowdFree> crowd_;
  std::vector<NavAgent*> agents_;
};

}  // namespace lurk
