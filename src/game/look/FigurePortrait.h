// Pictures of the real figure, drawn on the CPU from the same meshes the stage draws (so they exist
// headless too and need no GL): the body in a skin's colour with its outfit, hat and weapon, lit
// from the front, turned by `yaw`. Shop cards and the special offer show one per skin; the main
// screen redraws one in place as the impostor turns. Weapon cards show the weapon's mesh alone.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace lurk {

struct FigureDress {
  glm::vec4 body{0.78f, 0.16f, 0.24f, 1.0f};
  std::string outfit = "suit_basic";
  std::string hat = "none";
  std::string weapon;  // none when empty
  bool stand = false;  // a gold ring on a dark disc under the feet (the main screen's turntable)
};

class FigurePortrait {
 public:
  // Draws over the whole texture (transparent around the figure); allocates nothing once the
  // dress's meshes have been made.
  static void Draw(Texture& picture, const FigureDress& dress, float yawDegrees = 20.0f);
  // A new square picture as a sprite, kept per dress and size; drawn when first read (shown).
  static std::shared_ptr<Sprite> Picture(const FigureDress& dress, int size = 256);
  // The weapon's own mesh alone, seen from the side and a little above, pointing right and filling
  // the picture (weapon shop cards).
  static void DrawWeapon(Texture& picture, const std::string& weapon);
  static std::shared_ptr<Sprite> WeaponPicture(const std::string& weapon, int size = 192);
};

}  // namespace lurk
