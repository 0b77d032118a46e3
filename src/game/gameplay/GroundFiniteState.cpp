/*
 * Ends a floor state: PostExit first, then the character's movement reset.
 */
#include "game/gameplay/GroundFiniteState.h"

#include "game/gameplay/Character.h"

namespace lurk {

void GroundFiniteState::Exit() {
  PostExit();
  character->ResetMoveParams();
}

}  // namespace lurk
