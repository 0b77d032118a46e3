// A TrueType font baked once into a glyph atlas (Latin-1, at a fixed pixel size) and scaled to any
// text size when drawn. The game's font is DejaVu Sans Bold, copied into the build's assets with
// its licence and baked there by the build (fonts/DejaVuSans-Bold.font), so the game only reads
// the glyph table at launch and the atlas's pixels when a text is first drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/FontBake.h"

namespace lurk {

class Font {
 public:
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad from the pen on the baseline, y up, at bake size
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 = top
    float advance = 0;
  };

  static constexpr std::uint32_t kFirstCodepoint = 32;
  static constexpr std::uint32_t kLastCodepoint = 255;

  // Bakes the font file's bytes; nullptr (logged) for a file that is not a usable font.
  static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, float bakeSize, std::string name);
  static std::shared_ptr<Font> LoadFile(const std::string& path, float bakeSize = 64.0f);
  // A font the build baked (FontBake.h); nullptr with `error` for a file that is not one.
  static std::shared_ptr<Font> LoadBaked(const std::string& path, std::string& error);
  static constexpr float kDefaultBakeSize = 64.0f;
  // The game's font from the assets folders, loaded once; nullptr when it is missing.
  static std::shared_ptr<Font> Default();
  // Where the build put generated assets (fonts/, icons/...): LURK_BUILD_ASSETS_DIR, then the
  // folder next to the executable, then the build tree this was compiled in.
  static std::vector<std::string> AssetFolders();

  // The glyph for a codepoint; '?' for anything outside the atlas.
  const Glyph& Find(std::uint32_t codepoint) const;
  float bakeSize() const { return bakeSize_; }
  float ascent() const { return ascent_; }    // above the baseline, at bake size
  float descent() const { return descent_; }  // below the baseline (negative), at bake size
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  const std::shared_ptr<Texture>& atlas() const { return atlas_; }
  const std::string& name() const { return name_; }

 private:
  Font() = default;
  static std::shared_ptr<Font> FromBaked(BakedFont&& baked, std::string name);
  std::string name_;
  float bakeSize_ = 64.0f;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::vector<Glyph> glyphs_;
  std::shared_ptr<Texture> atlas_;
};

}  // namespace lurk
