// A crew member's eyes: a sphere trigger around it (on a child of the member) that only visible
// bodies can enter. Every physics step during play, for each body inside, a ray towards the body
// (and one unit up) decides whether a wall is in the way; a member reports at most one body per
// spawn. With the lights off a living member sees half as far.
#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "game/core/Payload.h"

namespace lurk {

class EnemyController;
class SphereCollider;

class InteractRadaEnemy : public Component {
 public:
  static constexpr float kRayLength = 100.0f;
  static constexpr float kLightsOffFactor = 0.5f;

  EnemyController* controller = nullptr;
  std::uint32_t enviMask = 0;  // what the sight ray can hit: walls and bodies
  bool ignoreScan = false;
  SphereCollider* sphereCollider = nullptr;
  bool scanned = false;
  float originRadius = 10.0f;  // the sight radius with the lights on

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerStay(Collider& other) override;

  void OnUILightOffClickHandle(const Payload& data);
};

}  // namespace lurk
