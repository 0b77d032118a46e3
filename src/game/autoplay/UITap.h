// A player's tap on an interface element: only on what the player can see and press right now
// (shown as of the last layout pass, interactable, not blocked by a canvas group). Scripted taps
// and the bot's menu taps both go through here.
#pragma once

#include <string>

namespace lurk {

class GameObject;
class World;

enum class UITapCheck { Ready, Missing, Hidden, NotInteractable };

UITapCheck CheckTap(World& world, const GameObject* object);

// Taps `object` when it is ready; returns whether it did.
bool TapIfReady(World& world, GameObject* object);

}  // namespace lurk
