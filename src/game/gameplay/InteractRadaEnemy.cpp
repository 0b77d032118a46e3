/*
 * Watches a sphere trigger and, while a collider stays in it during play, casts a ray from the
 * controller and posts OnEnemyScanDie when the ray meets an object with the enemy tag. The scanned
 * flag limits this to one report until the next enable, which also restores the full radius. Awake
 * has to record that radius first, because OnEnable and the lights-off handler both work from it.
 */
#include "game/gameplay/InteractRadaEnemy.h"

#include <glm/glm.hpp>

#include "engine/app/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageEnemyScanDie.h"
#include "game/gameplay/EnemyController.h"

namespace lurk {

void InteractRadaEnemy::Awake() {
  if (sphereCollider == nullptr) sphereCollider = GetComponent<SphereCollider>();
  if (sphereCollider != nullptr) originRadius = sphereCollider->radius;
}

void InteractRadaEnemy::OnEnable() {
  if (sphereCollider != nullptr) sphereCollider->radius = originRadius;
  scanned = false;
  RegisterListener(this, EventID::OnUILightOffClick,
                   EventCallback(this, &InteractRadaEnemy::OnUILightOffClickHandle));
}

void InteractRadaEnemy::OnDisable() {
  RemoveListener(this, EventID::OnUILightOffClick,
                 EventCallback(this, &InteractRadaEnemy::OnUILightOffClickHandle));
}

void InteractRadaEnemy::OnTriggerStay(Collider& other) {
  if (ignoreScan || controller == nullptr || controller->isDead) return;
  if (GameStateManager::CurrentState() != GameState::Play) return;
  const PhysicsWorld* physics = world().GetService<PhysicsWorld>();
  if (physics == nullptr) return;
  const glm::vec3 o = controller->transform()->position();
  const glm::vec3 x = other.transform()->position();
  // Height differences are ignored: the fixed 1 tilts the ray upwards, by 45 degrees for a body 1
  // unit away but only about 6 degrees for one 10 units away.
  glm::vec3 d(x.x - o.x, 1.0f, x.z - o.z);
  const float length = glm::length(d);
  d = length > 0.00001f ? d / length : glm::vec3(0.0f);
  RaycastHit hit;
  if (!physics->Raycast(o, d, kRayLength, enviMask, hit)) return;
  if (scanned || hit.gameObject == nullptr || !hit.gameObject->CompareTag(EnemyController::ENEMY_TAG)) return;
  MessageEnemyScanDie msg;
  msg.scanner = controller->gameObject();
  msg.victim = other.gameObject();
  PostEvent(this, EventID::OnEnemyScanDie, Payload(msg));
  scanned = true;
}

void InteractRadaEnemy::OnUILightOffClickHandle(const Payload& /*data*/) {
  if (controller == nullptr || controller->isDead || sphereCollider == nullptr) return;
  // Computed from originRadius, not from the current radius, so a repeated event does not shrink
  // it further: 10 becomes 5 and stays 5.
  sphereCollider->radius = originRadius * kLightsOffFactor;
}

}  // namespace lurk
