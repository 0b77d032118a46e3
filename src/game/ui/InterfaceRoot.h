// Builds the interface every scene shares: the screen canvas "Canvas" with the screen manager on
// it, the joystick, the toast strip, the message popup and the centred cheer toast. Screens and
// popups of the game go under the same canvas (paths like "Canvas/MainScreen/PlayButton").
#pragma once

namespace lurk {

class GameObject;
class World;

// Returns the canvas object.
GameObject* BuildInterfaceRoot(World& world);

}  // namespace lurk
