// The listener type of game-state changes: called with the new state, the previous one and the
// payload of the request, in that order.
#pragma once

#include "game/core/Delegate.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

using StateDelegate = Delegate<void(GameState current, GameState last, const Payload& data)>;

}  // namespace lurk
