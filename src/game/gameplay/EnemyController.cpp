/*
 * Turns a list of schedule points into a chain of states and runs it through fsm; each state but
 * the last starts its successor from OnDone. A start of play enters the first state, and the last
 * one, finish, ends the route and may send the member to a body. Attacks, found bodies and deaths
 * arrive as events, which the handlers filter by the game object they name. A hit sets isDead,
 * which keeps the route from restarting until ResetAll clears it for reuse. Awake has to run
 * before InitSchedule, because it makes the finish state that closes the chain.
 */
#include "game/gameplay/EnemyController.h"

#include <stdexcept>
#include <string_view>

#include "engine/app/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageAttack.h"
#include "game/core/MessageEnemyScanDie.h"
#include "game/gameplay/DieFiniteState.h"
#include "game/gameplay/EnemyStandingFiniteState.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/ScareFiniteState.h"
#include "game/gameplay/SchedulePoint.h"
#include "game/gameplay/WaitingFiniteState.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace lurk {

namespace {
constexpr float kStartPause = 1.0f;   // every route opens with a short pause
constexpr float kFinishPause = 1.0f;  // and closes with one
constexpr float kHideDelay = 1.0f;
constexpr float kHideDuration = 0.5f;
constexpr float kHiddenDepth = -2.0f;

// Asks the physics layer table first. Without that service, or when the table answers with a
// negative number, the name is compared by content with the two death layers, and anything else
// yields the Enemy layer.
int LayerNumber(World& world, std::string_view name) {
  if (auto* physics = world.GetService<PhysicsWorld>()) {
    const int layer = physics->layers().NameToLayer(name);
    if (layer >= 0) return layer;
  }
  if (name == EnemyController::DIE_LAYER) return GameLayers::Die;
  if (name == EnemyController::DIE_HIDDEN_LAYER) return GameLayers::DieHidden;
  return GameLayers::Enemy;
}
}  // namespace

void EnemyController::Awake() {
  Character::Awake();
  if (agent == nullptr) agent = GetComponent<NavAgent>();
  // This is the base that DoReduceSpeed scales and ResetAll restores, so it is read before either
  // can change the agent's speed.
  if (agent != nullptr) agentSpeed = agent->speed;
  // This listener lasts from Awake to OnDestroy, not just while enabled, so its handler has to
  // check for disabled members itself. The flag prevents a second registration.
  if (!stateListenerAdded_) {
    GameStateManager::OnStateChanged.Add(GameStateManager::StateChangedList::Callback(
        this, &EnemyController::GameStateManager_OnStateChanged));
    stateListenerAdded_ = true;
  }
  finish = std::make_shared<WaitingFiniteState>(this, &fsm, kFinishPause);
  finish->OnDone = [this] { OnScheduleFinish(); };
}

void EnemyController::OnEnable() {
  RegisterListener(this, EventID::OnAttackTarget,
                   EventCallback(this, &EnemyController::OnAttackTargetHandle));
  RegisterListener(this, EventID::OnEnemyScanDie,
                   EventCallback(this, &EnemyController::OnEnemyScanDieHandle));
  RegisterListener(this, EventID::OnEnemyDie, EventCallback(this, &EnemyController::OnEnemyDieHandle));
}

// Mirrors OnEnable entry by entry: a listener added there needs its removal here, or a disabled
// member would go on reacting.
void EnemyController::OnDisable() {
  RemoveListener(this, EventID::OnAttackTarget, EventCallback(this, &EnemyController::OnAttackTargetHandle));
  RemoveListener(this, EventID::OnEnemyScanDie, EventCallback(this, &EnemyController::OnEnemyScanDieHandle));
  RemoveListener(this, EventID::OnEnemyDie, EventCallback(this, &EnemyController::OnEnemyDieHandle));
}

void EnemyController::OnDestroy() {
  if (stateListenerAdded_) {
    GameStateManager::OnStateChanged.Remove(GameStateManager::StateChangedList::Callback(
        this, &EnemyController::GameStateManager_OnStateChanged));
    stateListenerAdded_ = false;
  }
  if (dieGroup != nullptr) world().tweens().Kill(dieGroup);
  // The states point back at this member; let them go with it.
  fsm.Clear();
  allStates.clear();
  // The callback captures this, and the state is shared, so it could outlive the member. Done
  // skips an empty callback.
  if (finish) finish->OnDone = nullptr;
}

void EnemyController::Init(const glm::vec3& pos) {
  ResetAll();
  tf()->SetPosition(glm::vec3(pos.x, 0.0f, pos.z));
}

void EnemyController::InitSchedule(const std::vector<SchedulePoint*>& points) {
  schedules = points;
  allStates.clear();
  // Two states per point plus the opening pause and finish. A WORK point followed by a waiting
  // point gives pause, walk, work, walk, wait, finish: 2 * 2 + 2 = 6. Null points add nothing, so
  // this is an upper bound.
  allStates.reserve(points.size() * 2 + 2);
  allStates.push_back(std::make_shared<WaitingFiniteState>(this, &fsm, kStartPause));
  for (SchedulePoint* point : points) {
    if (point == nullptr) continue;
    allStates.push_back(
        std::make_shared<EnemyStandingFiniteState>(this, &fsm, point->transform()->position()));
    if (point->scheduleType == ScheduleType::WORK) {
      allStates.push_back(std::make_shared<WorkingFiniteState>(this, &fsm, point->time, point->workType));
    } else {
      allStates.push_back(std::make_shared<WaitingFiniteState>(this, &fsm, point->time));
    }
  }
  allStates.push_back(finish);
  // Stops before the last entry so that finish keeps the OnScheduleFinish callback from Awake.
  // Successors are looked up by index when the callback fires, so the states hold no references to
  // each other. In the six-state example, index 2 is the work: it posts OnEnemyScheduleDone, then
  // enters index 3.
  for (std::size_t i = 0; i + 1 < allStates.size(); ++i) {
    const bool working = dynamic_cast<WorkingFiniteState*>(allStates[i].get()) != nullptr;
    allStates[i]->OnDone = [this, i, working] {
      if (working) PostEvent(this, EventID::OnEnemyScheduleDone);
      if (i + 1 < allStates.size()) fsm.ChangeState(allStates[i + 1]);
    };
  }
}

void EnemyController::GameStateManager_OnStateChanged(GameState current, GameState last,
                                                      const Payload& /*data*/) {
  if (current != GameState::Play || last == GameState::Pause) return;
  // Members resting in the pool, and bodies, have no route to walk.
  if (!isActiveAndEnabled() || isDead) return;
  // Initialize exits nothing, and the same state objects serve every start of play, so each must
  // reset its own progress in Enter.
  if (!allStates.empty()) fsm.Initialize(allStates.front());
}

void EnemyController::OnScheduleFinish() {
  // Set before anything else: from here on OnEnemyDieHandle walks to a new body instead of storing
  // it.
  isTaskDone = true;
  if (!isFindingDead && !deads.empty()) {
    isFindingDead = true;
    // Shuffle by a fresh key per body and take the first: the body with the smallest key.
    Random& random = world().random();
    std::size_t pick = 0;
    // Starts above the expected keys so the first body is taken. Keys 0.7, 0.2, 0.5 pick index 1;
    // on a tie the earlier body stays.
    float best = 2.0f;
    for (std::size_t i = 0; i < deads.size(); ++i) {
      const float key = random.value();
      if (key < best) {
        best = key;
        pick = i;
      }
    }
    if (GameObject* body = deads[pick].Get()) WalkTo(body->transform().position());
  }
  PostEvent(this, EventID::OnEnemyScheduleFinish, Payload(Ref<GameObject>(gameObject())));
}

// The new state keeps the do-nothing OnDone, so after arriving the member remains there until
// something else changes the state.
void EnemyController::WalkTo(const glm::vec3& point) {
  fsm.ChangeState(std::make_shared<EnemyStandingFiniteState>(this, &fsm, point));
}

// A death heard during the route is stored for OnScheduleFinish. After the route the first one is
// walked to at once, and later ones are ignored while isFindingDead is set.
void EnemyController::OnEnemyDieHandle(const Payload& data) {
  const auto* ref = data.Get<Ref<GameObject>>();
  GameObject* body = ref != nullptr ? ref->Get() : nullptr;
  if (body == nullptr || body == gameObject() || isDead) return;
  if (!isTaskDone) {
    deads.emplace_back(body);
  } else if (!isFindingDead) {
    isFindingDead = true;
    WalkTo(body->transform().position());
  }
}

void EnemyController::OnEnemyScanDieHandle(const Payload& data) {
  const auto* msg = data.Get<MessageEnemyScanDie>();
  // The event reaches every listening member, but only the one that saw the body is scared.
  if (msg == nullptr || msg->scanner.Get() != gameObject()) return;
  GameObject* victim = msg->victim.Get();
  // Without a body to look at the member is scared on the spot.
  const glm::vec3 lookAt = victim != nullptr ? victim->transform().position() : glm::vec3(0.0f, -1.0f, 0.0f);
  fsm.ChangeState(std::make_shared<ScareFiniteState>(this, &fsm, lookAt));
}

void EnemyController::OnAttackTargetHandle(const Payload& data) {
  const auto* msg = data.Get<MessageAttack>();
  if (msg == nullptr || msg->victim.Get() != gameObject()) return;
  DoHit(msg->attackType);
}

void EnemyController::DoHit(AttackType attackType) {
  // GameCoreManager adds coins for each OnEnemyDie, so a second blow to a body must not get as far
  // as the post below.
  if (isDead) return;
  ResetMoveParams();
  isDead = true;
  SetLayer(DIE_LAYER);
  if (agent != nullptr) agent->Stop();
  lastBlow = attackType;
  GameObject* prop = dieObjNormal;
  switch (attackType) {
    case AttackType::Bazooka:
      fsm.ChangeState(std::make_shared<DieFiniteState>(this, &fsm, DieType::BAZOOKA));
      prop = dieObjBazooka;
      break;
    case AttackType::Pistol:
      fsm.ChangeState(std::make_shared<DieFiniteState>(this, &fsm, DieType::GUN));
      prop = dieObjGun;
      break;
    default:  // blades and bare hands cut the figure in two
      fsm.ChangeState(std::make_shared<DieFiniteState>(this, &fsm, DieType::CUT));
      break;
  }
  if (prop != nullptr) prop->SetActive(true);
  if (walkParticle != nullptr) walkParticle->SetActive(false);
  // The die state has already been entered; clearing the machine afterwards leaves nothing current
  // to update, and no exit event is posted.
  fsm.Clear();
  PostEvent(this, EventID::OnEnemyDie, Payload(Ref<GameObject>(gameObject())));
}

void EnemyController::DoHidden() {
  // GameCoreManager skips bodies with this flag, so a later clean does not start a second sinking
  // tween.
  isHiddenDead = true;
  SetLayer(DIE_HIDDEN_LAYER);
  if (dieGroup == nullptr) return;
  // The tween's callbacks run later, so they hold a Ref and check it instead of keeping a raw
  // pointer. SetTarget is what lets ResetAll and OnDestroy kill the tween through dieGroup.
  Ref<GameObject> group(&dieGroup->gameObject());
  world()
      .tweens()
      .To([group] { return group ? group->transform().localPosition.y : 0.0f; },
          [group](float y) {
            if (group) group->transform().localPosition.y = y;
          },
          kHiddenDepth, kHideDuration)
      .SetDelay(kHideDelay)
      .SetTarget(dieGroup);
}

void EnemyController::DoReduceSpeed(float offset) {
  // Scales the stored base, not the current speed, so repeated calls do not add up: base 3 with
  // offset 0.5 gives 1.5 every time.
  if (agent != nullptr) agent->speed = agentSpeed * offset;
}

// Changes nothing directly. The posted event comes back to OnEnemyScanDieHandle for the scare, and
// GameCoreManager ends the stage on it.
void EnemyController::ScanDeadBody(GameObject* body) {
  if (GameStateManager::CurrentState() != GameState::Play || isDead) return;
  MessageEnemyScanDie msg;
  msg.scanner = gameObject();
  msg.victim = body;
  PostEvent(this, EventID::OnEnemyScanDie, Payload(msg));
}

void EnemyController::GoToPoint(const glm::vec3& destination) {
  Character::GoToPoint(destination);
  if (agent == nullptr) return;
  // ResetMoveParams stops the agent, so each walk has to resume it first.
  agent->Resume();
  // Walking states steer every frame; the mesh is only searched again for a new destination.
  if (!agent->hasPath() || destination != lastDestination_) agent->SetDestination(destination);
  lastDestination_ = destination;
  // Uses the agent's actual velocity, so the animation follows real movement rather than the speed
  // limit.
  SetAnimationFloat(speedParam, glm::length(agent->velocity()));
}

void EnemyController::ResetMoveParams() {
  Character::ResetMoveParams();
  if (agent != nullptr) agent->Stop();
}

void EnemyController::Move(float /*speed*/, const glm::vec3& /*director*/) {
  throw std::logic_error("EnemyController.Move is not implemented");
}

void EnemyController::ResetAll() {
  ResetMoveParams();
  fsm.Clear();
  SetLayer(ENEMY_LAYER);
  if (GameObject* model = AnimatedModel()) model->SetActive(true);
  // A member back from the pool stands up again: its graph starts over from the defaults.
  if (anim != nullptr) anim->Rebind();
  for (GameObject* prop : {dieObjNormal, dieObjGun, dieObjBazooka}) {
    if (prop != nullptr) prop->SetActive(false);
  }
  if (walkParticle != nullptr) walkParticle->SetActive(true);
  if (agent != nullptr) agent->speed = agentSpeed;
  isDead = false;
  isTaskDone = false;
  isFindingDead = false;
  isHiddenDead = false;
  deads.clear();
  if (dieGroup != nullptr) {
    // The tween goes before the position is reset; still running, it would pull the group back
    // down to kHiddenDepth.
    world().tweens().Kill(dieGroup);
    dieGroup->localPosition = glm::vec3(0.0f);
  }
}

void EnemyController::SetLayer(const char* name) { gameObject()->layer = LayerNumber(world(), name); }

GameObject* EnemyController::AnimatedModel() const { return anim != nullptr ? anim->gameObject() : nullptr; }

}  // namespace lurk
