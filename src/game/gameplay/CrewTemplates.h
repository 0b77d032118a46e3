// The crew templates, built in code: a kinematic body walked by a navigation agent (tag and layer
// "Enemy"), the crew animator under a rounded figure in the member's colour, the three body props
// (cut in two, shot, blown up), the footstep effect, the eyes (a sight trigger only visible bodies
// enter), the attack range (a trigger only the impostor enters) and the HUD over the head. Also
// sets the physics layers the crew rely on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/pool/ObjectPool.h"

namespace lurk {

class GameObject;
class Scene;
class Transform;
class World;

struct CrewLook {
  std::string name;
  glm::vec4 bodyColor{1.0f};
};

class CrewTemplates {
 public:
  static constexpr float kSightRadius = 10.0f;
  static constexpr float kReachRadius = 3.0f;  // the impostor's reach for the attack button
  static constexpr float kWalkSpeed = 2.0f;
  static constexpr float kBodyRadius = 0.45f;
  static constexpr float kBodyHeight = 1.1f;
  static constexpr const char* SIGHT_LAYER = "EnemySight";
  static constexpr const char* REACH_LAYER = "EnemyReach";
  // The gameplay camera of the camera rig, which the HUDs turn with.
  static constexpr const char* CAMERA_TAG = "MainCamera";

  // Names the crew's trigger layers and sets who meets them: the eyes meet only visible bodies,
  // the attack range only the impostor; the impostor walks over bodies. Needs the physics service.
  static void ConfigureLayers(World& world);
  // What the eyes' ray can hit: walls and visible bodies.
  static std::uint32_t SightMask(World& world);

  // One crew member, inactive, under `parent`.
  static GameObject* Build(Scene& scene, Transform* parent, const CrewLook& look);
  // The shipped crew looks, one template each.
  static const std::vector<CrewLook>& Looks();
  static std::vector<ObjectPool::Factory> Factories();
};

}  // namespace lurk
