// Builds the small panel over a crew member's head: a world-space canvas that turns like the
// camera, holding the bar-and-icon group (a filled progress bar on a dark back, the task or scare
// icon above it) and the round attack button, which starts hidden. The HUD behaviour fills the
// bar, swaps the icon and shows the button; this only makes the pieces.
#pragma once

namespace lurk {

class Button;
class Canvas;
class GameObject;
class Image;

struct HudParts {
  Canvas* canvas = nullptr;
  GameObject* gfx = nullptr;
  Image* imgProcess = nullptr;
  Image* imgIcon = nullptr;
  Button* btnAttack = nullptr;
};

class HudLook {
 public:
  static HudParts Build(GameObject& character, float headHeight = 1.75f);
};

}  // namespace lurk
