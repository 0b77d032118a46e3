// The crew of the current stage: spawns one member per route from pooled crew templates (two
// ready copies of each), one member a frame, and answers the totals the stage panel needs. Members
// are returned to their pools, not destroyed, when a stage is left.
#pragma once

#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/pool/ObjectPool.h"

namespace lurk {

class EnemyController;
class ScheduleList;

class EnemiesManager : public Component {
 public:
  static constexpr int kPoolSize = 2;

  std::vector<EnemyController*> enemies;          // in spawn order
  std::vector<ObjectPool::Factory> enemyPrefabs;  // crew templates, used in turn

  int enemiesCount() const { return static_cast<int>(enemies.size()); }
  // Every point of every member's route.
  int missionCount() const;

  void Start() override;
  void OnDestroy() override;

  // Across frames: member i gets template i mod templates, start point i mod start points and route i.
  Routine DoInit(std::vector<Transform*> spawnPoints, std::vector<ScheduleList*> scheduleList);
  void ClearAll();

 private:
  void CreatePools();
  std::vector<std::unique_ptr<ObjectPool>> pools_;
};

}  // namespace lurk
