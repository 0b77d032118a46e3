// The gameplay camera rig: follows the impostor through a position constraint, glides (on unscaled
// time, so it runs while the game is frozen) to the crew member who found a body — the first
// report only, until the next Idle or Ready — starts the prepared game-over flights, switches to
// the shop camera and turns the minimap camera on while the map is open.
#pragma once

#include "engine/anim/PathAnimation.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class CameraController : public Component {
 public:
  static constexpr float kGlideTime = 0.5f;
  static constexpr float kShopMoveTime = 0.5f;

  PositionConstraint* positionConstraint = nullptr;
  PathAnimation* gameoverCameraAnim = nullptr;   // the impostor was found (21)
  PathAnimation* gameoverCameraAnim2 = nullptr;  // the crew finished their work (22)
  Ref<GameObject> shopCamera;
  Ref<GameObject> minimapCamera;
  bool isFollowing = true;

  void Start() override;
  void OnDestroy() override;

 private:
  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);
  void OnEnemyScanDieHandle(const Payload& data);
  void OnMapShowHandle(const Payload& data);
  void OnMapHideHandle(const Payload& data);
  void Follow();
  void StopGameOverMoves();
  static void Show(PathAnimation* anim, bool on);
};

}  // namespace lurk
