// The animation graphs of the two character templates, built once and shared by every character
// made from them: the impostor (walks, attacks with each weapon and can be interrupted, travels
// through vents, uses items, wins, is ejected or scared) and a crew member (walks, waits, works,
// is scared, falls by gun or bazooka or is cut in two).
#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace lurk {

std::shared_ptr<const AnimatorController> PlayerAnimatorController();
std::shared_ptr<const AnimatorController> CrewAnimatorController();

}  // namespace lurk
