#include "game/gameplay/InteractRadaPlayer.h"

#include <algorithm>

#include "engine/app/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/PlayerController.h"

namespace lurk {

void InteractRadaPlayer::Awake() {
  inside_.reserve(4);  // the impostor, and room to spare: the first meeting in play allocates nothing
  if (world().GetService<PhysicsWorld>() != nullptr) wallMask_ = GameLayers::Mask({GameLayers::Wall});
  GameStateManager::OnStateChanged.Add(GameStateManager::StateChangedList::Callback(
      this, &InteractRadaPlayer::GameStateManager_OnStateChanged));
}

void InteractRadaPlayer::OnDestroy() { GameStateManager::OnStateChanged.RemoveAllOf(this); }

// A range that leaves the physics world hears no exits; it starts empty when it comes back.
void InteractRadaPlayer::OnDisable() {
  inside_.clear();
  offered_ = false;
}

void InteractRadaPlayer::OnTriggerEnter(Collider& other) {
  inside_.emplace_back(&other);
  if (ClearLine()) Offer(true);
}

void InteractRadaPlayer::OnTriggerExit(Collider& other) {
  const auto it = std::find_if(inside_.begin(), inside_.end(),
                               [&other](const Ref<Collider>& c) { return c.Get() == &other; });
  if (it != inside_.end()) inside_.erase(it);
  if (!HoldsPlayer()) Offer(false);
}

// Walking round the end of a wall opens the line; stepping behind one closes it.
void InteractRadaPlayer::FixedUpdate() {
  if (inside_.empty()) return;
  if (!HoldsPlayer()) {
    inside_.clear();
    Offer(false);
    return;
  }
  const bool clear = ClearLine();
  if (clear != offered_) Offer(clear);
}

bool InteractRadaPlayer::ClearLine() const {
  const Collider* impostor = nullptr;
  for (const Ref<Collider>& c : inside_) {
    if (c.Get() != nullptr) impostor = c.Get();
  }
  if (impostor == nullptr || character == nullptr) return false;
  // The impostor flying through a vent passes crew members unseen: no strike is offered on the way
  // (the range offers it again once the trip is over, if the impostor stands within it).
  const PlayerController* player = impostor->gameObject()->GetComponent<PlayerController>();
  if (player != nullptr && player->InVent()) return false;
  const PhysicsWorld* physics = world().GetService<PhysicsWorld>();
  if (physics == nullptr || wallMask_ == 0) return true;
  const glm::vec3 from = character->transform()->position();
  const glm::vec3 to = impostor->transform()->position();
  glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
  const float length = glm::length(d);
  if (length < 1e-4f) return true;
  RaycastHit wall;
  return !physics->Raycast(from, d / length, length, wallMask_, wall);
}

void InteractRadaPlayer::Offer(bool on) {
  offered_ = on;
  if (character == nullptr) return;
  PostEvent(this, on ? EventID::OnPlayerInSide : EventID::OnPlayerOutSide,
            Payload(Ref<GameObject>(character->gameObject())));
}

bool InteractRadaPlayer::HoldsPlayer() const {
  return std::any_of(inside_.begin(), inside_.end(),
                     [](const Ref<Collider>& c) { return c.Get() != nullptr; });
}

void InteractRadaPlayer::GameStateManager_OnStateChanged(GameState current, GameState /*last*/,
                                                         const Payload& /*data*/) {
  if (current != GameState::Play || character == nullptr || !isActiveAndEnabled() || !HoldsPlayer()) return;
  if (ClearLine()) Offer(true);
}

}  // namespace lurk
