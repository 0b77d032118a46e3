/*
 * Turns each trigger entry into one OnTeleport event; the network number is not part of the
 * message.
 */
#include "game/gameplay/InteractPortal.h"

#include "engine/object/GameObject.h"
#include "game/core/EventDispatcher.h"
#include "game/core/MessageTeleport.h"

namespace lurk {

void InteractPortal::OnTriggerEnter(Collider& /*other*/) {
  PostEvent(this, EventID::OnTeleport, MessageTeleport(portIndex, transform()->position()));
}

}  // namespace lurk
