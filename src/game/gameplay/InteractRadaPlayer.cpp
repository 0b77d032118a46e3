#include "game/gameplay/InteractRadaPlayer.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/Character.h"

namespace lurk {

void InteractRadaPlayer::Awake() {
  inside_.reserve(4);  // the impostor, and room to spare: the first meeting in play allocates nothing
  GameStateManager::OnStateChanged.Add(GameStateManager::StateChangedList::Callback(
      this, &InteractRadaPlayer::GameStateManager_OnStateChanged));
}

void InteractRadaPlayer::OnDestroy() { GameStateManager::OnStateChanged.RemoveAllOf(this); }

// A range that leaves the physics world hears no exits; it starts empty when it comes back.
void InteractRadaPlayer::OnDisable() { inside_.clear(); }

void InteractRadaPlayer::OnTriggerEnter(Collider& other) {
  inside_.emplace_back(&other);
  if (character == nullptr) return;
  PostEvent(this, EventID::OnPlayerInSide, Payload(Ref<GameObject>(character->gameObject())));
}

void InteractRadaPlayer::OnTriggerExit(Collider& other) {
  const auto it = std::find_if(inside_.begin(), inside_.end(),
                               [&other](const Ref<Collider>& c) { return c.Get() == &other; });
  if (it != inside_.end()) inside_.erase(it);
  if (character == nullptr) return;
  PostEvent(this, EventID::OnPlayerOutSide, Payload(Ref<GameObject>(character->gameObject())));
}

bool InteractRadaPlayer::HoldsPlayer() const {
  return std::any_of(inside_.begin(), inside_.end(),
                     [](const Ref<Collider>& c) { return c.Get() != nullptr; });
}

void InteractRadaPlayer::GameStateManager_OnStateChanged(GameState current, GameState /*last*/,
                                                         const Payload& /*data*/) {
  if (current != GameState::Play || character == nullptr || !isActiveAndEnabled() || !HoldsPlayer()) return;
  PostEvent(this, EventID::OnPlayerInSide, Payload(Ref<GameObject>(character->gameObject())));
}

}  // namespace lurk
