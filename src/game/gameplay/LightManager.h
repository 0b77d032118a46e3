// The lighting of a stage and the lights-off item: normally the room's main light; with the lights
// off the room drops to a deep blue-black, a warm spot follows the impostor and a small cool lamp
// hangs over every crew member (each lamp rides a position constraint bound to its member).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/PositionConstraint.h"
#include "engine/object/Component.h"
#include "engine/render/Light.h"
#include "game/gameplay/Character.h"

namespace lurk {

class LightManager : public Component {
 public:
  static constexpr float kLitIntensity = 1.0f;
  static constexpr float kDarkIntensity = 0.1f;
  static constexpr float kPlayerLightIntensity = 60.0f;
  static constexpr float kEnemyLightIntensity = 10.0f;
  static constexpr float kLampHeight = 4.0f;

  Light* directorLight = nullptr;
  Light* playerLight = nullptr;
  std::vector<Light*> enemyLights;
  std::vector<PositionConstraint*> enemyPositionConstraints;
  std::vector<Character*> enemies;  // the crew given by DoInit
  // The scene's ambient light with the lights on and off.
  glm::vec3 ambientLit{0.42f, 0.45f, 0.52f};
  glm::vec3 ambientDark{0.04f, 0.05f, 0.12f};

  void DoReset();
  // Binds lamp i to crew member i; lamps without a member are switched off and unbound.
  template <typename Member>
  void DoInit(const std::vector<Member*>& crew) {
    enemies.assign(crew.begin(), crew.end());
    BindLamps();
  }
  // Lights off.
  void DoActive();

  bool lightsOff() const { return lightsOff_; }

 private:
  void BindLamps();
  void SetAmbient(const glm::vec3& colour);
  bool lightsOff_ = false;
};

}  // namespace lurk
