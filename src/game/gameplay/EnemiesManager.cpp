/*
 * Fills a stage with crew from pools, one pool per template. DoInit is a coroutine that makes the
 * pools if needed, copies the start points and then spawns one member per frame; ClearAll returns
 * them all. The enemies list only borrows its members, which belong to the pools.
 */
#include "game/gameplay/EnemiesManager.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/ScheduleList.h"

namespace lurk {

int EnemiesManager::missionCount() const {
  int total = 0;
  for (const EnemyController* e : enemies) total += e != nullptr ? e->missionCount() : 0;
  return total;
}

void EnemiesManager::Start() { CreatePools(); }

void EnemiesManager::OnDestroy() {
  enemies.clear();
  pools_.clear();
}

void EnemiesManager::CreatePools() {
  // Both Start and DoInit call this, and whichever comes second finds the work done.
  if (!pools_.empty()) return;
  for (std::size_t i = 0; i < enemyPrefabs.size(); ++i) {
    auto pool = std::make_unique<ObjectPool>(scene(), "Enemy_" + std::to_string(i), enemyPrefabs[i]);
    pool->Prewarm(kPoolSize);
    pools_.push_back(std::move(pool));
  }
}

Routine EnemiesManager::DoInit(std::vector<Transform*> spawnPoints, std::vector<ScheduleList*> scheduleList) {
  CreatePools();  // a stage may come before the manager's first frame
  if (pools_.empty()) {
    Log::Error("[EnemiesManager] no crew template to spawn the crew from");
    co_return;
  }
  // Start points are read now: the stage owns them.
  std::vector<glm::vec3> starts;
  starts.reserve(spawnPoints.size());
  for (Transform* t : spawnPoints) {
    if (t != nullptr) starts.push_back(t->position());
  }
  // With no routes the loop below never runs, so an empty list of starts does no harm there; with
  // routes, the modulo needs at least one.
  if (starts.empty() && !scheduleList.empty()) {
    Log::Error("[EnemiesManager] the stage has no crew start point");
    co_return;
  }
  // Routes may be destroyed between frames, so they are held by references that turn null.
  std::vector<Ref<ScheduleList>> routes(scheduleList.begin(), scheduleList.end());
  for (std::size_t i = 0; i < routes.size(); ++i) {
    ScheduleList* route = routes[i].Get();
    if (route == nullptr) continue;  // the stage went away under us
    // With 3 templates and 2 starts, route 4 takes template 1 and start 0. A skipped route still
    // uses up its index.
    ObjectPool& pool = *pools_[i % pools_.size()];
    const glm::vec3 start = starts[i % starts.size()];
    GameObject* copy = pool.Spawn(transform(), start);
    EnemyController* enemy = copy != nullptr ? copy->GetComponent<EnemyController>() : nullptr;
    if (enemy == nullptr) {
      Log::Errorf("[EnemiesManager] crew template {} made no crew member", pool.name());
      if (copy != nullptr) pool.Despawn(copy);
      continue;
    }
    enemy->Init(start);
    enemy->InitSchedule(route->Schedules());
    enemies.push_back(enemy);
    co_await NextFrame{};
  }
}

void EnemiesManager::ClearAll() {
  // The borrowed pointers are dropped before their objects go back to the pools.
  enemies.clear();
  for (auto& pool : pools_) pool->DespawnAll();
}

}  // namespace lurk
