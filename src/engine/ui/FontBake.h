// The font's glyph atlas baked from TrueType bytes (Latin-1 at one pixel size), and the baked
// file the build makes of it (fonts/<name>.font): a header, the glyph table and the atlas's
// coverage, one byte a pixel, read back without any baking. Shared by the game and the build
// tool, so both bake exactly alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lurk {

struct BakedGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad from the pen on the baseline, y up, at bake size
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 = top
  float advance = 0;
};

struct BakedFont {
  static constexpr std::uint32_t kFirstCodepoint = 32;
  static constexpr std::uint32_t kLastCodepoint = 255;
  static constexpr std::size_t kGlyphCount = kLastCodepoint - kFirstCodepoint + 1;
  static constexpr int kAtlasSize = 1024;

  float bakeSize = 64.0f;
  float ascent = 0, descent = 0, lineGap = 0;
  std::vector<BakedGlyph> glyphs;      // kGlyphCount, from kFirstCodepoint
  int atlasSize = kAtlasSize;          // the atlas is square
  std::vector<std::uint8_t> coverage;  // atlasSize², top row first (empty when not read yet)
};

// False with `error` for bytes that are not a usable font or do not fit the atlas.
bool BakeFont(std::span<const std::uint8_t> ttf, float bakeSize, BakedFont& out, std::string& error);

// The baked file.
std::vector<std::uint8_t> EncodeBakedFont(const BakedFont& font);
// Reads the header and glyph table from the start of a baked file of `fileSize` bytes (the
// coverage is not read); answers where the coverage starts, or 0 with `error` when the bytes are
// not a baked font of the expected shape or the file's size does not match it.
std::size_t DecodeBakedFontHead(std::span<const std::uint8_t> head, std::size_t fileSize, BakedFont& out,
                                std::string& error);
// Bytes of the header and glyph table (what DecodeBakedFontHead needs to see).
std::size_t BakedFontHeadSize();

}  // namespace lurk
