/*
 * Builds fonts along two paths that meet in FromBaked, which copies the metrics and glyph quads.
 * FromBytes rasterises a TrueType file and fills the atlas at once, while LoadBaked reads the
 * header and glyph table of a prepared file and leaves the atlas pixels to a callback. Default
 * tries both in each assets folder, the prepared file first, and keeps the outcome for the life of
 * the process. Find then serves lookups by plain indexing, so it relies on the table covering the
 * whole codepoint range.
 */
#include "engine/ui/Font.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/log/Log.h"
#include "engine/ui/FontBake.h"

namespace lurk {

namespace {

// The atlas: white, its alpha the glyphs' coverage.
void CoverageToPixels(std::span<const std::uint8_t> coverage, std::vector<std::uint8_t>& px) {
  // Each coverage byte becomes four: 128 turns into 255, 255, 255, 128, and a 1024-pixel square
  // atlas takes 4 MiB.
  px.resize(coverage.size() * 4);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    px[i * 4 + 0] = 255;
    px[i * 4 + 1] = 255;
    px[i * 4 + 2] = 255;
    px[i * 4 + 3] = coverage[i];
  }
}

}  // namespace

std::shared_ptr<Font> Font::FromBaked(BakedFont&& baked, std::string name) {
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  font->bakeSize_ = baked.bakeSize;
  font->ascent_ = baked.ascent;
  font->descent_ = baked.descent;
  font->lineGap_ = baked.lineGap;
  font->glyphs_.resize(baked.glyphs.size());
  for (std::size_t i = 0; i < baked.glyphs.size(); ++i) {
    const BakedGlyph& b = baked.glyphs[i];
    font->glyphs_[i] = Glyph{b.x0, b.y0, b.x1, b.y1, b.u0, b.v0, b.u1, b.v1, b.advance};
  }
  return font;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, float bakeSize, std::string name) {
  BakedFont baked;
  std::string error;
  if (!BakeFont(bytes, bakeSize, baked, error)) {
    Log::Errorf("[Font] {} is not usable: {}", name, error);
    return nullptr;
  }
  // The side and the coverage are taken out before the struct is handed on, because FromBaked
  // keeps neither.
  const int side = baked.atlasSize;
  std::vector<std::uint8_t> coverage = std::move(baked.coverage);
  std::shared_ptr<Font> font = FromBaked(std::move(baked), std::move(name));
  auto atlas = std::make_shared<Texture>(side, side);
  atlas->name = font->name_ + " atlas";
  CoverageToPixels(coverage, atlas->pixels());
  font->atlas_ = std::move(atlas);
  return font;
}

std::shared_ptr<Font> Font::LoadBaked(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!in || ec) {
    error = "cannot be read";
    return nullptr;
  }
  std::vector<std::uint8_t> head(BakedFontHeadSize());
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // Trimmed to what was really read, so a file shorter than the head fails the decoder's size
  // check instead of passing as zeros.
  head.resize(static_cast<std::size_t>(in.gcount()));
  BakedFont baked;
  const std::size_t coverageAt = DecodeBakedFontHead(head, static_cast<std::size_t>(size), baked, error);
  // Zero can stand for failure because the coverage follows the header and table, so its real
  // offset is above zero.
  if (coverageAt == 0) return nullptr;
  const int side = baked.atlasSize;
  std::shared_ptr<Font> font = FromBaked(std::move(baked), std::filesystem::path(path).filename().string());
  // The atlas's pixels are read when a text is first drawn (never in a headless run).
  auto atlas = Texture::Painted(side, side, [path, coverageAt](Texture& t) {
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(t.width()) *
                                       static_cast<std::size_t>(t.height()));
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(coverageAt));
    file.read(reinterpret_cast<char*>(coverage.data()), static_cast<std::streamsize>(coverage.size()));
    // A short read also sets the fail state, so a file that has shrunk since it was opened ends
    // here, before its partial coverage is copied.
    if (!file) {
      Log::Errorf("[Font] {} could not be read again for its atlas; texts stay blank", path);
      return;
    }
    CoverageToPixels(coverage, t.pixels());
  });
  atlas->name = font->name_ + " atlas";
  font->atlas_ = std::move(atlas);
  return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, float bakeSize) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes), bakeSize, std::filesystem::path(path).filename().string());
}

std::vector<std::string> Font::AssetFolders() {
  std::vector<std::string> folders;
  if (const char* env = std::getenv("LURK_BUILD_ASSETS_DIR"); env != nullptr && *env != '\0')
    folders.emplace_back(env);
  if (char* base = SDL_GetBasePath(); base != nullptr) {
    // SDL's base path already ends in a separator and belongs to the caller, hence the bare append
    // and the SDL_free.
    folders.push_back(std::string(base) + "assets");
    SDL_free(base);
  }
#ifdef LURK_BUILD_ASSETS_DIR
  folders.emplace_back(LURK_BUILD_ASSETS_DIR);
#endif
  return folders;
}

std::shared_ptr<Font> Font::Default() {
  static std::mutex mutex;
  static std::shared_ptr<Font> font;
  static bool tried = false;
  std::lock_guard lock(mutex);
  if (tried) return font;
  // Set before the search, so a failure is remembered too: later calls return the null font
  // without touching the disk or logging again.
  tried = true;
  for (const std::string& folder : AssetFolders()) {
    // The build's baked font first; the TrueType file is baked here when that is missing or broken.
    const std::string baked = folder + "/fonts/DejaVuSans-Bold.font";
    std::error_code ec;
    if (std::filesystem::exists(baked, ec)) {
      std::string error;
      font = LoadBaked(baked, error);
      if (font) return font;
      Log::Warningf("[Font] {} {}; baking the font instead", baked, error);
    }
    const std::string path = folder + "/fonts/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(path, ec)) continue;
    font = LoadFile(path);
    if (font) return font;
  }
  Log::Error("[Font] The game font fonts/DejaVuSans-Bold.ttf is missing from the assets; texts stay blank");
  return font;
}

const Font::Glyph& Font::Find(std::uint32_t codepoint) const {
  // The euro sign, 0x20AC, is outside the range and becomes '?' (63), which sits at index 63 - 32
  // = 31.
  if (codepoint < kFirstCodepoint || codepoint > kLastCodepoint) codepoint = '?';
  return glyphs_[codepoint - kFirstCodepoint];
}

}  // namespace lurk
