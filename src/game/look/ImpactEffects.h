// How a blow lands: when a crew member falls, the frame freezes for a moment (hit-stop, longer for
// heavier weapons), the camera shakes by the weapon's weight and particles fly from the victim —
// blood for blades, hands and bullets, a fireball and smoke for the bazooka. The last kill of a
// stage flashes the screen and slows the game for a moment. Every particle comes from emitters
// made at start, so a blow allocates nothing. Game time is frozen and slowed only while playing;
// a pause or a state change in between ends the effect and gives time back as it was.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "game/core/AttackType.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class GameObject;
class Image;
class ParticleEmitter;

class ImpactEffects : public Component {
 public:
  struct Weight {
    float freeze;  // seconds of hit-stop
    float shake;   // metres of camera shake at the start
    float shakeTime;
  };
  static Weight WeightOf(AttackType type);
  static constexpr float kLastKillScale = 0.3f;
  static constexpr float kLastKillTime = 0.55f;  // real seconds of slow motion

  Image* flash = nullptr;  // a full-screen white image, faded out after the last kill (optional)

  // The last kill's flash: a white image over the stage and under the screens, hidden.
  static Image* BuildFlash(GameObject* canvas);
  // A blow by `type` landing at `at` (what a crew member's death calls through the bus).
  void Blow(AttackType type, glm::vec3 at);
  float timeScale() const { return scale_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  ParticleEmitter* Emitter(const char* name, int max);
  void OnEnemyDie(const Payload& data);
  void OnStateChanged(GameState current, GameState last, const Payload& data);
  void EndTimeEffects();

  ParticleEmitter* blood_ = nullptr;
  ParticleEmitter* sparks_ = nullptr;
  ParticleEmitter* fire_ = nullptr;
  ParticleEmitter* smoke_ = nullptr;
  float freezeLeft_ = 0.0f;  // real seconds
  float slowLeft_ = 0.0f;
  float scale_ = 1.0f;
  bool applied_ = false;  // game time is ours to give back
  float shakeLeft_ = 0.0f, shakeTime_ = 0.0f, shakeSize_ = 0.0f;
  glm::vec3 shakeOffset_{0.0f};
  float flashLeft_ = 0.0f;
  float smokeDelay_ = -1.0f;
  glm::vec3 smokeAt_{0.0f};
};

}  // namespace lurk
