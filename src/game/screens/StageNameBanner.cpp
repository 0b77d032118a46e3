/*
 * Drives the opacity of a label by game state. OnStateChanged sets it to full or zero and starts
 * or stops the play clock; Update runs that clock during Play and turns it into the fade. Awake
 * subscribes to the static state event, so OnDestroy must unsubscribe, or the event would call a
 * destroyed object.
 */
#include "game/screens/StageNameBanner.h"

#include <algorithm>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameStateManager.h"

namespace lurk {

void StageNameBanner::Awake() {
  if (group == nullptr) group = gameObject()->GetComponent<CanvasGroup>();
  if (group == nullptr) group = gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.0f;
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &StageNameBanner::OnStateChanged));
}

void StageNameBanner::OnDestroy() { GameStateManager::OnStateChanged.RemoveAllOf(this); }

float StageNameBanner::alpha() const { return group != nullptr ? group->alpha : 0.0f; }

void StageNameBanner::OnStateChanged(GameState current, GameState last, const Payload& /*data*/) {
  if (group == nullptr) return;
  switch (current) {
    case GameState::Init:
    case GameState::Ready:
      group->alpha = 1.0f;
      playing_ = -1.0f;
      break;
    case GameState::Play:
      // Coming back from Pause, the clock goes on from where it stood, or stays off if the fade
      // was over.
      if (last != GameState::Pause) playing_ = 0.0f;
      break;
    case GameState::Pause: break;  // stays as it was
    default:
      group->alpha = 0.0f;
      playing_ = -1.0f;
      break;
  }
}

void StageNameBanner::Update() {
  if (playing_ < 0.0f || group == nullptr || GameStateManager::CurrentState() != GameState::Play) return;
  playing_ += world().time().deltaTime;
  // Up to 1.8 seconds the value is 1 or more and is clamped; at 2.0 it is 1 - 0.2 / 0.4 = 0.5, at
  // 2.2 it is 0.
  group->alpha = std::clamp(1.0f - (playing_ - kShownSeconds) / kFadeSeconds, 0.0f, 1.0f);
  if (group->alpha <= 0.0f) playing_ = -1.0f;
}

}  // namespace lurk
