/*
 * Rasterises a fixed range of glyphs with stb_truetype into one square coverage atlas, and
 * converts the result to and from a flat byte layout. BakeFont fills a BakedFont, EncodeBakedFont
 * writes it out as header, glyph table and coverage, and DecodeBakedFontHead checks and reads back
 * the first two. The field order is spelled out in both the writer and the reader, so a change to
 * one needs the same change in the other, and in the size constants and kVersion.
 */
#include "engine/ui/FontBake.h"

#include <stb_truetype.h>

#include <array>
#include <cstring>

namespace lurk {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'L', 'U', 'R', 'K', 'F', 'O', 'N', 'T'};
constexpr std::uint32_t kVersion = 1;
// magic, version, bake size, ascent, descent, line gap, glyph count, atlas size
constexpr std::size_t kHeaderSize = 8 + 4 * 7;
constexpr std::size_t kGlyphFloats = 9;

// Lowest byte first whatever the machine's own order: 1024 (0x400) is written as 0, 4, 0, 0.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<std::uint8_t>& out, float f) {
  std::uint32_t v = 0;
  // Copies the bit pattern, so a float comes back exactly as it was written.
  std::memcpy(&v, &f, sizeof v);
  PutU32(out, v);
}
// Does no bounds check: the caller must know that four bytes exist from the given offset.
std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
  return v;
}
float GetF32(std::span<const std::uint8_t> in, std::size_t at) {
  const std::uint32_t v = GetU32(in, at);
  float f = 0;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

}  // namespace

bool BakeFont(std::span<const std::uint8_t> ttf, float bakeSize, BakedFont& out, std::string& error) {
  if (ttf.size() < 12) {
    error = "not a font";
    return false;
  }
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  if (offset < 0 || stbtt_InitFont(&info, ttf.data(), offset) == 0) {
    error = "not a font";
    return false;
  }
  const int count = static_cast<int>(BakedFont::kGlyphCount);
  const int side = BakedFont::kAtlasSize;
  std::vector<stbtt_packedchar> packed(BakedFont::kGlyphCount);
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(side) * side, 0);
  stbtt_pack_context pack;
  // A stride of 0 means tightly packed rows; the 2 is the padding in pixels between glyphs, which
  // keeps filtered sampling from picking up a neighbour.
  if (stbtt_PackBegin(&pack, coverage.data(), side, side, 0, 2, nullptr) == 0) {
    error = "cannot pack it";
    return false;
  }
  const int ok = stbtt_PackFontRange(&pack, ttf.data(), offset, bakeSize,
                                     static_cast<int>(BakedFont::kFirstCodepoint), count, packed.data());
  stbtt_PackEnd(&pack);
  if (ok == 0) {
    error = "it does not fit its atlas at this size";
    return false;
  }
  // The output is first touched here, after the last check that can fail, so a failed bake leaves
  // it as it was.
  out.bakeSize = bakeSize;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // Font metrics come in the font's own units; this factor brings them to pixels at the bake size,
  // the scale the packed quads are in.
  const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
  out.ascent = static_cast<float>(ascent) * scale;
  out.descent = static_cast<float>(descent) * scale;
  out.lineGap = static_cast<float>(gap) * scale;
  out.glyphs.assign(BakedFont::kGlyphCount, BakedGlyph{});
  const float inv = 1.0f / static_cast<float>(side);
  for (std::size_t i = 0; i < BakedFont::kGlyphCount; ++i) {
    const stbtt_packedchar& p = packed[i];
    BakedGlyph& g = out.glyphs[i];
    g.x0 = p.xoff;
    g.x1 = p.xoff2;
    // Negating also swaps the edges: offsets of -46 (top) and 0 (bottom) become y0 = 0 and y1 =
    // 46.
    g.y0 = -p.yoff2;  // stb measures down from the baseline
    g.y1 = -p.yoff;
    g.u0 = p.x0 * inv;
    g.u1 = p.x1 * inv;
    g.v0 = p.y0 * inv;
    g.v1 = p.y1 * inv;
    g.advance = p.xadvance;
  }
  out.atlasSize = side;
  out.coverage = std::move(coverage);
  return true;
}

// 36 bytes of header plus 224 glyphs of 9 four-byte floats: 36 + 8064 = 8100.
std::size_t BakedFontHeadSize() { return kHeaderSize + BakedFont::kGlyphCount * kGlyphFloats * 4; }

std::vector<std::uint8_t> EncodeBakedFont(const BakedFont& font) {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(BakedFontHeadSize() + font.coverage.size());
  PutU32(out, kVersion);
  PutF32(out, font.bakeSize);
  PutF32(out, font.ascent);
  PutF32(out, font.descent);
  PutF32(out, font.lineGap);
  PutU32(out, static_cast<std::uint32_t>(font.glyphs.size()));
  PutU32(out, static_cast<std::uint32_t>(font.atlasSize));
  for (const BakedGlyph& g : font.glyphs) {
    for (float f : {g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.advance}) PutF32(out, f);
  }
  out.insert(out.end(), font.coverage.begin(), font.coverage.end());
  return out;
}

std::size_t DecodeBakedFontHead(std::span<const std::uint8_t> head, std::size_t fileSize, BakedFont& out,
                                std::string& error) {
  // The size test comes first because the fixed-offset reads below depend on it.
  if (head.size() < BakedFontHeadSize() || !std::equal(kMagic.begin(), kMagic.end(), head.begin())) {
    error = "not a baked font";
    return 0;
  }
  if (GetU32(head, 8) != kVersion) {
    error = "a baked font of another version";
    return 0;
  }
  const std::uint32_t glyphs = GetU32(head, 28);
  const std::uint32_t side = GetU32(head, 32);
  if (glyphs != BakedFont::kGlyphCount || side == 0 || side > 4096) {
    error = "a baked font of another shape";
    return 0;
  }
  const std::size_t coverageAt = BakedFontHeadSize();
  // For a side of 1024 the file must hold exactly 8100 + 1048576 = 1056676 bytes, so the later
  // coverage read has its full length.
  if (fileSize != coverageAt + static_cast<std::size_t>(side) * side) {
    error = "a baked font cut short or too long";
    return 0;
  }
  const float bakeSize = GetF32(head, 12);
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(bakeSize > 0.0f && bakeSize <= 1024.0f)) {
    error = "a baked font of no usable size";
    return 0;
  }
  out.bakeSize = bakeSize;
  out.ascent = GetF32(head, 16);
  out.descent = GetF32(head, 20);
  out.lineGap = GetF32(head, 24);
  out.atlasSize = static_cast<int>(side);
  out.glyphs.assign(BakedFont::kGlyphCount, BakedGlyph{});
  std::size_t at = kHeaderSize;
  for (BakedGlyph& g : out.glyphs) {
    // Must list the fields in the order EncodeBakedFont writes them.
    for (float* f : {&g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1, &g.advance}) {
      *f = GetF32(head, at);
      at += 4;
    }
  }
  out.coverage.clear();
  return coverageAt;
}

}  // namespace lurk
