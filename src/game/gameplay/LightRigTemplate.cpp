/*
 * Assembles the light hierarchy that LightManager controls. Build creates the objects under an
 * inactive root, stores the lights and constraints in the manager, binds the spot to the player,
 * then activates the root and calls DoReset to set the starting intensities. The crew lamps stay
 * without a source until the manager's DoInit runs.
 */
#include "game/gameplay/LightRigTemplate.h"

#include <string>

#include "engine/anim/PositionConstraint.h"
#include "engine/object/Scene.h"
#include "engine/render/Light.h"
#include "game/gameplay/LightManager.h"

namespace lurk {

namespace {
// Colours are scaled so that the item's intensities (60 on the impostor, 10 over the crew) give a
// warm pool of light and small cool glows.
const glm::vec3 kSpotColour = glm::vec3(1.0f, 0.8f, 0.55f) * (2.5f / LightManager::kPlayerLightIntensity);
// Dividing by the item's intensity cancels it out: at intensity 10, colour times intensity is
// (0.72, 0.9, 1.2), and changing the constant leaves that product as it is.
const glm::vec3 kLampColour = glm::vec3(0.6f, 0.75f, 1.0f) * (1.2f / LightManager::kEnemyLightIntensity);
}  // namespace

LightManager* LightRigTemplate::Build(Scene& scene, GameObject* player, int crewSlots) {
  GameObject* root = scene.CreateGameObject("StageLights");
  root->SetActive(false);
  auto* manager = root->AddComponent<LightManager>();

  GameObject* sunObject = scene.CreateGameObject("Directional Light", &root->transform());
  sunObject->transform().localPosition = {0.0f, 10.0f, 0.0f};
  sunObject->transform().LookAt(sunObject->transform().position() + glm::vec3(0.3f, -1.0f, 0.4f));
  Light* sun = sunObject->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->color = {1.0f, 0.97f, 0.92f};
  manager->directorLight = sun;

  GameObject* spotObject = scene.CreateGameObject("PlayerLight", &root->transform());
  spotObject->transform().localPosition = {0.0f, LightManager::kLampHeight, 0.0f};
  // The view direction runs along the Y axis, so Z is passed as the up vector; with Y as up the
  // roll would be undefined.
  spotObject->transform().LookAt(spotObject->transform().position() - glm::vec3(0, 1, 0), {0, 0, 1});
  Light* spot = spotObject->AddComponent<Light>();
  spot->type = LightType::Spot;
  spot->color = kSpotColour;
  spot->intensity = 0.0f;
  spot->range = 8.0f;
  spot->spotAngle = 50.0f;
  spot->innerSpotAngle = 30.0f;
  auto* follow = spotObject->AddComponent<PositionConstraint>();
  follow->translationOffset = {0.0f, LightManager::kLampHeight, 0.0f};
  follow->translationAtRest = follow->translationOffset;
  manager->playerLight = spot;

  for (int i = 0; i < crewSlots; ++i) {
    GameObject* lamp = scene.CreateGameObject("EnemyLight" + std::to_string(i), &root->transform());
    Light* l = lamp->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = kLampColour;
    l->intensity = 0.0f;
    l->range = 5.5f;  // from 4 m up, down to the figure's feet
    auto* c = lamp->AddComponent<PositionConstraint>();
    // Weight 0 until LightManager::BindLamps finds a member for this slot. Both lists grow in the
    // same pass, which keeps light i and constraint i on the same lamp.
    c->weight = 0.0f;
    manager->enemyLights.push_back(l);
    manager->enemyPositionConstraints.push_back(c);
  }
  Bind(*manager, player);
  root->SetActive(true);
  manager->DoReset();
  return manager;
}

// Can also be called after Build, whose player defaults to null, to give the spot the object it
// rides above. Does nothing when the spot or its constraint is absent.
void LightRigTemplate::Bind(LightManager& lights, GameObject* player) {
  if (lights.playerLight == nullptr) return;
  if (auto* follow = lights.playerLight->GetComponent<PositionConstraint>())
    follow->SetSource(0, player, 1.0f);
}

}  // namespace lurk
