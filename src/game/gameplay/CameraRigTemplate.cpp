#include "game/gameplay/CameraRigTemplate.h"

#include <memory>

#include "engine/anim/PathAnimation.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/gameplay/CameraBounds.h"
#include "game/gameplay/CameraController.h"
#include "game/look/WallFader.h"

namespace lurk {

namespace {

// The follow camera: about 60° down from behind the impostor, far enough that a 15 m room about
// fits the width of a portrait phone (crew working at its far side stay in view), looking a
// little ahead so the impostor stands just below the centre of the screen.
constexpr glm::vec3 kFollowAt{0.0f, 21.2f, -10.75f};
constexpr glm::vec3 kFollowLookAt{0.0f, 0.0f, 1.5f};
constexpr float kFieldOfView = 60.0f;

Camera* AddCamera(Scene& scene, GameObject* parent, const char* name, glm::vec3 at, glm::vec3 lookAt,
                  float depth) {
  GameObject* go = scene.CreateGameObject(name, &parent->transform());
  go->transform().localPosition = at;
  go->transform().LookAt(parent->transform().TransformPoint(lookAt));
  auto* camera = go->AddComponent<Camera>();
  camera->fieldOfView = kFieldOfView;
  camera->depth = depth;
  return camera;
}

// A flight around the rig's centre: keys of (seconds, where, looking at).
PathAnimation* AddFlight(Scene& scene, GameObject* rig, const char* name,
                         std::initializer_list<std::pair<float, glm::vec3>> stops, glm::vec3 lookAt) {
  Camera* camera = AddCamera(scene, rig, name, stops.begin()->second, lookAt, 2.0f);
  GameObject* go = camera->gameObject();
  auto* path = go->AddComponent<PathAnimation>();
  for (const auto& [time, at] : stops) {
    go->transform().localPosition = at;
    go->transform().LookAt(rig->transform().TransformPoint(lookAt));
    path->keys.push_back({time, at, go->transform().localEulerAngles()});
  }
  go->SetActive(false);
  return path;
}

}  // namespace

CameraController* CameraRigTemplate::Build(Scene& scene, GameObject* player) {
  GameObject* rig = scene.CreateGameObject("CameraRig");
  rig->SetActive(false);
  auto* follow = rig->AddComponent<PositionConstraint>();

  Camera* main = AddCamera(scene, rig, "Main Camera", kFollowAt, kFollowLookAt, 0.0f);
  main->gameObject()->tag = "MainCamera";

  // Found out: the camera drops in towards the impostor and circles to face it.
  PathAnimation* found = AddFlight(
      scene, rig, "GameOverCamera",
      {{0.0f, kFollowAt}, {1.2f, {2.5f, 5.0f, -4.0f}}, {2.5f, {3.0f, 2.2f, 1.5f}}}, {0.0f, 0.8f, 0.0f});
  // Out of time: the camera rises and pulls back over the whole room.
  PathAnimation* late = AddFlight(scene, rig, "GameOverCamera2",
                                  {{0.0f, kFollowAt}, {2.5f, {0.0f, 22.0f, -10.0f}}}, {0.0f, 0.0f, 1.0f});

  // Looks below the impostor so it stands in the upper half, above the shop's item sheet; on the
  // same side as the gameplay camera, which the impostor turns to face when it is reset.
  Camera* shop = AddCamera(scene, rig, "ShopCamera", {0.0f, 1.6f, -4.2f}, {0.0f, -0.78f, 0.0f}, 1.0f);
  shop->fieldOfView = 55.0f;
  shop->backgroundColor = {0.16f, 0.12f, 0.26f, 1.0f};
  shop->gameObject()->SetActive(false);

  Camera* map = AddCamera(scene, rig, "MinimapCamera", {0.0f, 30.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, -1.0f);
  map->transform()->localRotation = QuatFromEulerDegrees({90.0f, 0.0f, 0.0f});
  map->orthographic = true;
  map->orthographicSize = 14.0f;
  map->drawWorldCanvases = false;
  map->targetTexture = std::make_shared<Texture>(kMinimapSize, kMinimapSize);
  map->targetTexture->renderTarget = true;
  map->gameObject()->SetActive(false);

  auto* controller = rig->AddComponent<CameraController>();
  // After the rig followed the impostor (the constraint runs first): keep the view over the stage,
  // then fade the walls left between the camera and the impostor.
  rig->AddComponent<CameraBounds>()->camera = main;
  rig->AddComponent<WallFader>()->camera = main;
  controller->positionConstraint = follow;
  controller->gameoverCameraAnim = found;
  controller->gameoverCameraAnim2 = late;
  controller->shopCamera = shop->gameObject();
  controller->minimapCamera = map->gameObject();
  Bind(*controller, player);
  rig->SetActive(true);
  return controller;
}

void CameraRigTemplate::Bind(CameraController& rig, GameObject* player) {
  if (auto* fader = rig.GetComponent<WallFader>())
    fader->target = player != nullptr ? &player->transform() : nullptr;
  if (rig.positionConstraint == nullptr) return;
  rig.positionConstraint->SetSource(0, player, 1.0f);
}

}  // namespace lurk
