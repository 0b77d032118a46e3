/*
 * Switches a stage between lit and dark by writing light intensities and the scene's ambient
 * colour. Lamps, constraints and crew are paired by index, and DoActive lights a lamp only where
 * its index has a member, so the crew must be bound before the lights go off.
 */
#include "game/gameplay/LightManager.h"

#include "engine/render/RenderScene.h"

namespace lurk {

void LightManager::SetAmbient(const glm::vec3& colour) { RenderScene::For(world()).ambientColor = colour; }

void LightManager::DoReset() {
  if (directorLight != nullptr) directorLight->intensity = kLitIntensity;
  if (playerLight != nullptr) playerLight->intensity = 0.0f;
  for (Light* l : enemyLights) {
    if (l != nullptr) l->intensity = 0.0f;
  }
  SetAmbient(ambientLit);
  lightsOff_ = false;
}

void LightManager::BindLamps() {
  const glm::vec3 overHead(0.0f, kLampHeight, 0.0f);
  for (std::size_t i = 0; i < enemyPositionConstraints.size(); ++i) {
    PositionConstraint* c = enemyPositionConstraints[i];
    if (c == nullptr) continue;
    Character* member = i < enemies.size() ? enemies[i] : nullptr;
    // Covers both a null member and an index past the crew: with 16 constraints and 10 members,
    // indices 10 to 15 get weight 0.
    if (member == nullptr) {
      c->weight = 0.0f;
      continue;
    }
    c->translationOffset = overHead;
    c->translationAtRest = overHead;
    c->weight = 1.0f;
    c->SetSource(0, member->gameObject(), 1.0f);
  }
}

void LightManager::DoActive() {
  if (directorLight != nullptr) directorLight->intensity = kDarkIntensity;
  if (playerLight != nullptr) playerLight->intensity = kPlayerLightIntensity;
  for (std::size_t i = 0; i < enemyLights.size(); ++i) {
    if (enemyLights[i] != nullptr && i < enemies.size() && enemies[i] != nullptr) {
      enemyLights[i]->intensity = kEnemyLightIntensity;
    }
  }
  SetAmbient(ambientDark);
  lightsOff_ = true;
}

}  // namespace lurk
