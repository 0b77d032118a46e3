/*
 * Drives the camera rig from game state changes and bus events, both subscribed in Start and
 * dropped in OnDestroy. Idle and Ready hand the rig to the position constraint, a scan report
 * takes it away, and isFollowing keeps a second report from starting another glide. The rig's
 * moves are tweens targeted at this component, so one Kill by that target ends them together.
 * GameOver and InShop switch on their own cameras; the other states switch those cameras off
 * again.
 */
#include "game/gameplay/CameraController.h"

#include "engine/app/World.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageEnemyScanDie.h"

namespace lurk {

namespace {
// The game-over cause travels as the bus id of its event (21 found, 22 tasks done), as an id or
// a plain number.
int GameOverCause(const Payload& data) {
  if (const EventID* id = data.Get<EventID>()) return static_cast<int>(*id);
  if (const int* n = data.Get<int>()) return *n;
  // With neither type in the payload, -1 equals neither of the two causes compared below, so no
  // flight starts.
  return -1;
}
}  // namespace

void CameraController::Start() {
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &CameraController::GameStateManager_OnStateChanged));
  RegisterListener(this, EventID::OnEnemyScanDie,
                   EventCallback(this, &CameraController::OnEnemyScanDieHandle));
  RegisterListener(this, EventID::OnMapShow, EventCallback(this, &CameraController::OnMapShowHandle));
  RegisterListener(this, EventID::OnMapHide, EventCallback(this, &CameraController::OnMapHideHandle));
}

void CameraController::OnDestroy() {
  GameStateManager::OnStateChanged.RemoveAllOf(this);
  if (EventDispatcher* bus = EventDispatcher::TryInstance()) bus->RemoveAllListenersOf(this);
  // The tween callbacks hold a plain pointer to the rig's transform, so they must not run after
  // this component is gone.
  world().tweens().Kill(static_cast<const void*>(this));
}

void CameraController::Show(PathAnimation* anim, bool on) {
  if (anim != nullptr) anim->gameObject()->SetActive(on);
}

void CameraController::StopGameOverMoves() {
  for (PathAnimation* anim : {gameoverCameraAnim, gameoverCameraAnim2}) {
    if (anim == nullptr) continue;
    anim->Pause();
    Show(anim, false);
  }
}

void CameraController::Follow() {
  // A glide or a shop move still running must not pull the rig off the player again.
  world().tweens().Kill(static_cast<const void*>(this));
  // A glide stopped halfway leaves the weight between 1 and 0; without this the rig would follow
  // the player only in part.
  if (positionConstraint != nullptr) positionConstraint->weight = 1.0f;
  isFollowing = true;
}

void CameraController::GameStateManager_OnStateChanged(GameState current, GameState /*last*/,
                                                       const Payload& data) {
  switch (current) {
    case GameState::Idle:
    case GameState::Ready: Follow(); break;
    case GameState::GameOver: {
      const int cause = GameOverCause(data);
      PathAnimation* anim = cause == static_cast<int>(EventID::OnEnemyScanDie)        ? gameoverCameraAnim
                            : cause == static_cast<int>(EventID::OnEnemyScheduleDone) ? gameoverCameraAnim2
                                                                                      : nullptr;
      if (anim != nullptr) {
        // The template leaves the flight objects inactive, so the chosen one is switched on before
        // it plays.
        Show(anim, true);
        anim->Play();
      }
      // Leaves before the clean-up under the switch, which would stop the flight just started.
      return;
    }
    case GameState::InShop: {
      Transform* rig = transform();
      world()
          .tweens()
          .To([rig] { return rig->position(); }, [rig](glm::vec3 p) { rig->SetPosition(p); }, glm::vec3(0.0f),
              kShopMoveTime)
          .SetTarget(this);
      if (GameObject* shop = shopCamera.Get()) shop->SetActive(true);
      return;
    }
    default: break;
  }
  if (GameObject* shop = shopCamera.Get()) shop->SetActive(false);
  StopGameOverMoves();
}

void CameraController::OnEnemyScanDieHandle(const Payload& data) {
  if (!isFollowing) return;
  isFollowing = false;
  const MessageEnemyScanDie* message = data.Get<MessageEnemyScanDie>();
  const GameObject* scanner = message != nullptr ? message->scanner.Get() : nullptr;
  PositionConstraint* constraint = positionConstraint;
  if (constraint != nullptr) {
    // Held as a Ref and tested on each call, since the constraint may be destroyed while the tween
    // runs.
    const Ref<PositionConstraint> c(constraint);
    world()
        .tweens()
        .To(1.0f, 0.0f, kGlideTime,
            [c](float w) {
              if (c) c->weight = w;
            })
        .SetUpdate(true)
        .SetTarget(this);
  }
  // Without a scanner the constraint still lets go, and the rig stays where it is.
  if (scanner != nullptr) {
    Transform* rig = transform();
    world()
        .tweens()
        .To([rig] { return rig->position(); }, [rig](glm::vec3 p) { rig->SetPosition(p); },
            scanner->transform().position(), kGlideTime)
        .SetUpdate(true)
        .SetTarget(this);
  }
}

void CameraController::OnMapShowHandle(const Payload& /*data*/) {
  if (GameObject* map = minimapCamera.Get()) map->SetActive(true);
}

void CameraController::OnMapHideHandle(const Payload& /*data*/) {
  if (GameObject* map = minimapCamera.Get()) map->SetActive(false);
}

}  // namespace lurk
