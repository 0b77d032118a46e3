// Pictures the interface draws in code, white on transparent so an Image colours them: discs,
// rings, rounded rectangles for buttons and panels (nine-sliced: the corners keep their size) and
// the game's icons (coin, lock, unlock, play, star, tip, notification, error, scare, work). Made
// once per size and kept.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace lurk {

class ProceduralSprites {
 public:
  static std::shared_ptr<Sprite> Disc(int size = 128);
  static std::shared_ptr<Sprite> Ring(int size = 256, float thickness = 0.12f);
  // A rounded rectangle of 4 × radius pixels with a nine-slice border of `radius`.
  static std::shared_ptr<Sprite> RoundedRect(int radius = 32);
  // "coin", "lock", "unlock", "play", "star", "tip", "notification", "error", "scare", "work";
  // nullptr for an unknown name.
  static std::shared_ptr<Sprite> Icon(std::string_view name, int size = 128);
};

}  // namespace lurk
