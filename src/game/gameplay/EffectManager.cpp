/*
 * Lends out pooled portal effects and takes them back when their time is up. The static spawn
 * calls go through the current world's instance to Spawn, which places the effect and starts a
 * tween as its timer. All timers target the manager's transform, so one Kill on it cancels every
 * pending return.
 */
#include "game/gameplay/EffectManager.h"

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/PortalEffects.h"

namespace lurk {

void EffectManager::Awake() {
  if (!cleanPortalEfxPrefab) cleanPortalEfxPrefab = PortalEffects::CleanPortal;
  if (!ventPortalEfxPrefab) ventPortalEfxPrefab = PortalEffects::VentPortal;
  cleanPool_ = std::make_unique<ObjectPool>(scene(), "CleanPortalEfx", cleanPortalEfxPrefab);
  cleanPool_->Prewarm(kCleanPoolSize);
  ventPool_ = std::make_unique<ObjectPool>(scene(), "VentPortalEfx", ventPortalEfxPrefab);
  ventPool_->Prewarm(kVentPoolSize);
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &EffectManager::GameStateManager_OnStateChanged));
  // Published last, so the static calls find both pools ready.
  instance = this;
}

void EffectManager::OnDestroy() {
  GameStateManager::OnStateChanged.RemoveAllOf(this);
  // The timers write to this transform through a plain pointer, so they must end before it goes.
  world().tweens().Kill(static_cast<const void*>(transform()));
  if (instance == this) instance = nullptr;
}

GameObject* EffectManager::SpawnVentPortalEfxPrefab(const glm::vec3& pos, float time) {
  if (instance == nullptr) {
    Log::Warning("[EffectManager] NULL");
    return nullptr;
  }
  return instance->Spawn(instance->ventPool_.get(), pos, time);
}

GameObject* EffectManager::SpawnCleanPortalEfxPrefab(const glm::vec3& pos, float time) {
  if (instance == nullptr) {
    Log::Warning("[EffectManager] NULL");
    return nullptr;
  }
  return instance->Spawn(instance->cleanPool_.get(), pos, time);
}

GameObject* EffectManager::Spawn(ObjectPool* pool, const glm::vec3& pos, float time) {
  if (pool == nullptr) return nullptr;
  GameObject* effect = pool->Spawn(transform(), pos);
  if (effect == nullptr) return nullptr;
  // The effect or the manager may be gone when the timer ends, so the callback holds references it
  // can test. The plain pool pointer is used only after the manager proves alive.
  const Ref<GameObject> spawned(effect);
  const Ref<EffectManager> self(this);
  Transform* own = transform();
  // The timer: a scale tween of the manager to 1, which changes nothing visible.
  world()
      .tweens()
      .To([own] { return own->localScale; }, [own](glm::vec3 s) { own->localScale = s; }, glm::vec3(1.0f),
          time)
      .SetTarget(own)
      .OnComplete([self, pool, spawned] {
        if (self && spawned) pool->Despawn(spawned.Get());
      });
  return effect;
}

void EffectManager::GameStateManager_OnStateChanged(GameState current, GameState /*last*/,
                                                    const Payload& /*data*/) {
  if (current != GameState::Init && current != GameState::Idle) return;
  // Timers go first: one left running could return an effect already lent out again in the next
  // stage.
  world().tweens().Kill(static_cast<const void*>(transform()));
  if (cleanPool_) cleanPool_->DespawnAll();
  if (ventPool_) ventPool_->DespawnAll();
}

}  // namespace lurk
