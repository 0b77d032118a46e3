// The short-lived item effects: the body-cleaning portal (pool of 10) and the vent portal (pool of
// 2), placed under the manager and returned to their pool after a given time. Each timer is a tween
// on the manager's own transform, so every pending timer is cancelled together when a stage is
// left (Idle or Init), and every spawned effect goes back to its pool at once.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/pool/ObjectPool.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"
#include "game/core/WorldState.h"

namespace lurk {

class EffectManager : public Component {
 public:
  static constexpr int kCleanPoolSize = 10;
  static constexpr int kVentPoolSize = 2;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    EffectManager* instance = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};

  // Effect templates; set before the manager wakes, or the built-in portal effects are used.
  ObjectPool::Factory cleanPortalEfxPrefab;
  ObjectPool::Factory ventPortalEfxPrefab;

  // An effect at `pos` for `time` seconds of game time; null when there is no manager.
  static GameObject* SpawnVentPortalEfxPrefab(const glm::vec3& pos, float time);
  static GameObject* SpawnCleanPortalEfxPrefab(const glm::vec3& pos, float time);

  ObjectPool* cleanPool() const { return cleanPool_.get(); }
  ObjectPool* ventPool() const { return ventPool_.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  GameObject* Spawn(ObjectPool* pool, const glm::vec3& pos, float time);
  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);

  std::unique_ptr<ObjectPool> cleanPool_;
  std::unique_ptr<ObjectPool> ventPool_;
};

}  // namespace lurk
