// The interface's pictures, white on transparent so an Image colours them: discs, rings,
// rounded rectangles for buttons and panels (nine-sliced: the corners keep their size) and the
// game's icons. All are cut from the one atlas the build draws (see UIAtlas), loaded on first
// use, so every image shares one texture. Each (name, size) sprite is made once and kept.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/Sprite.h"
#include "engine/ui/UIAtlas.h"

namespace lurk {

class ProceduralSprites {
 public:
  static std::shared_ptr<Sprite> Disc(int size = 128);
  // The atlas ring nearest `thickness` (a fraction of the size; 0.10 and 0.14 are drawn).
  static std::shared_ptr<Sprite> Ring(int size = 256, float thickness = 0.12f);
  // A rounded rectangle with corners of `radius` pixels, nine-sliced with a border of `radius`.
  static std::shared_ptr<Sprite> RoundedRect(int radius = 32);
  // A picture of the atlas by its name, as the build draws them (tools/icons/Pictures.cpp names
  // them; "white" is a plain square); nullptr (with a warning) for a name the atlas lacks.
  static std::shared_ptr<Sprite> Icon(std::string_view name, int size = 128);

  // The atlas in use, loaded on first call.
  static std::shared_ptr<UIAtlas> Atlas();
  // Cuts later sprites from `atlas` (nullptr: load the default again); sprites already handed
  // out keep theirs.
  static void UseAtlas(std::shared_ptr<UIAtlas> atlas);
};

}  // namespace lurk
