// Packs the pictures into one RGBA atlas (rows of pictures, tallest first, each with a gutter
// that repeats its edge pixels so filtering and mipmaps never pull in a neighbour) and writes it
// as a PNG with a JSON index: name -> pixel rectangle and nine-slice border.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Pictures.h"

namespace icons {

struct Placed {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
  int border = 0;
};

struct Atlas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
  std::vector<Placed> placed;      // in name order
};

// White pixels whose alpha is the shape's coverage, `size` × `size`.
std::vector<std::uint8_t> Rasterise(const Picture& picture);
Atlas Pack(const std::vector<Picture>& pictures, int width = 1024, int gutter = 6);
std::string IndexJson(const Atlas& atlas, const std::string& imageName);
// False with a message on stderr when a file cannot be written.
bool WriteAtlas(const Atlas& atlas, const std::string& pngPath, const std::string& jsonPath);
// The same index and pixels as one file the game reads straight into its texture (ui/atlas.bin):
// "LURKATLS", then little-endian u32s: version 1, width, height, entry count, index bytes; the
// index (per entry: u16 name length, the name, x, y, w, h, border left, bottom, right, top as
// u32); then width × height RGBA pixels, top row first.
bool WriteAtlasBlob(const Atlas& atlas, const std::string& path);

}  // namespace icons
