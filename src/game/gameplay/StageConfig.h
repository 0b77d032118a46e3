// The root of a loaded stage: where the player and the crew start, the crew routes, the vent chain
// and the navigation surfaces. DoInit builds the navigation meshes and collects routes and vents;
// the stage controller waits for it before placing anybody.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace lurk {

class InteractPortal;
class NavMeshSurface;
class ScheduleList;

class StageConfig : public Component {
 public:
  std::vector<Transform*> spawnPoints;  // [0] the player's start, then the crew starts
  std::vector<ScheduleList*> enemySchedules;
  std::vector<InteractPortal*> portals;
  std::vector<NavMeshSurface*> surface;
  std::string theme;  // how the stage looks (a theme name of the stage file)

  const std::vector<Transform*>& SpawnPoints() const { return spawnPoints; }
  const std::vector<ScheduleList*>& EnemySchedules() const { return enemySchedules; }

  // Across frames: build every navigation mesh (a frame each), wait 0.5 s, collect the routes
  // (raises "Please add enemy schedule in this level!!!" when there is none), then the vents.
  Routine DoInit();
  // True once DoInit has run to its end.
  bool initDone() const { return initDone_; }

  // The vent at `index` modulo the number of vents (so the chain wraps); none without vents.
  InteractPortal* GetNextPortal(std::int32_t index) const;
  // Where walking into vent number `index` leads: the next vent of its own network in the stage's
  // order, the last one back to the first; none when no vent has that number.
  InteractPortal* GetNextPortalInNetwork(std::int32_t index) const;

 private:
  bool initDone_ = false;
};

}  // namespace lurk
