// A crew member: walks its route of work points on the navigation mesh, waits or works at each,
// and once the route is done walks to a body it heard of. Killed by the impostor's blow, its body
// stays on the floor (layer "Die") until hidden ("DieHidden"). The route starts anew with every
// start of play, except a resume from a pause.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/object/Ref.h"
#include "game/core/AttackType.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"
#include "game/gameplay/Character.h"

namespace lurk {

class SchedulePoint;
class WaitingFiniteState;

class EnemyController : public Character {
 public:
  static constexpr const char* ENEMY_LAYER = "Enemy";           // alive
  static constexpr const char* DIE_LAYER = "Die";               // dead, body visible
  static constexpr const char* DIE_HIDDEN_LAYER = "DieHidden";  // dead, body hidden
  static constexpr const char* ENEMY_TAG = "Enemy";

  bool isDead = false;
  bool isTaskDone = false;
  bool isFindingDead = false;
  bool isHiddenDead = false;
  AttackType lastBlow = AttackType::Normal;  // the blow that killed, for how the fall looks
  NavAgent* agent = nullptr;
  float agentSpeed = 0.0f;  // the agent's speed when the member was created
  std::vector<SchedulePoint*> schedules;
  Transform* dieGroup = nullptr;
  GameObject* dieObjNormal = nullptr;
  GameObject* dieObjGun = nullptr;
  GameObject* dieObjBazooka = nullptr;
  GameObject* walkParticle = nullptr;
  std::shared_ptr<WaitingFiniteState> finish;
  std::vector<std::shared_ptr<FiniteState>> allStates;
  std::vector<Ref<GameObject>> deads;  // bodies heard of while the route was still running

  int missionCount() const { return static_cast<int>(schedules.size()); }

  // Resets the member and puts it at (pos.x, 0, pos.z).
  void Init(const glm::vec3& pos);
  // Compiles the route into states; it starts with the next start of play.
  void InitSchedule(const std::vector<SchedulePoint*>& points);
  void DoHit(AttackType attackType);
  void DoHidden();
  void DoReduceSpeed(float offset);
  // Reports a body (only while playing and alive).
  void ScanDeadBody(GameObject* body);

  void GoToPoint(const glm::vec3& destination) override;
  void ResetMoveParams() override;
  // Crew members walk by their agent only; steering them by hand is not supported.
  void Move(float speed, const glm::vec3& director) override;
  void ResetAll() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);
  void OnAttackTargetHandle(const Payload& data);
  void OnEnemyScanDieHandle(const Payload& data);
  void OnEnemyDieHandle(const Payload& data);

 private:
  void OnScheduleFinish();
  void WalkTo(const glm::vec3& point);
  void SetLayer(const char* name);
  GameObject* AnimatedModel() const;
  bool stateListenerAdded_ = false;
  glm::vec3 lastDestination_{0.0f};
};

}  // namespace lurk
