#include "game/gameplay/InteractRadaPlayer.h"

#include "game/core/EventDispatcher.h"
#include "game/gameplay/Character.h"

namespace lurk {

void InteractRadaPlayer::OnTriggerEnter(Collider& /*other*/) {
  if (character == nullptr) return;
  PostEvent(this, EventID::OnPlayerInSide, Payload(Ref<GameObject>(character->gameObject())));
}

void InteractRadaPlayer::OnTriggerExit(Collider& /*other*/) {
  if (character == nullptr) return;
  PostEvent(this, EventID::OnPlayerOutSide, Payload(Ref<GameObject>(character->gameObject())));
}

}  // namespace lurk
