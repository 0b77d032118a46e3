#include "engine/ui/Font.h"

#include <SDL.h>
#include <stb_truetype.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/log/Log.h"

namespace lurk {

namespace {
constexpr int kAtlasSize = 1024;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, float bakeSize, std::string name) {
  if (bytes.size() < 12) {
    Log::Errorf("[Font] {} is not a font", name);
    return nullptr;
  }
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || stbtt_InitFont(&info, bytes.data(), offset) == 0) {
    Log::Errorf("[Font] {} is not a font", name);
    return nullptr;
  }
  const int count = static_cast<int>(kLastCodepoint - kFirstCodepoint + 1);
  std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(count));
  std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  if (stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr) == 0) {
    Log::Errorf("[Font] Cannot pack {}", name);
    return nullptr;
  }
  const int ok = stbtt_PackFontRange(&pack, bytes.data(), offset, bakeSize, static_cast<int>(kFirstCodepoint),
                                     count, packed.data());
  stbtt_PackEnd(&pack);
  if (ok == 0) {
    Log::Errorf("[Font] {} does not fit its atlas at {} px", name, bakeSize);
    return nullptr;
  }

  std::shared_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  font->bakeSize_ = bakeSize;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
  font->ascent_ = static_cast<float>(ascent) * scale;
  font->descent_ = static_cast<float>(descent) * scale;
  font->lineGap_ = static_cast<float>(gap) * scale;
  font->glyphs_.resize(static_cast<std::size_t>(count));
  const float inv = 1.0f / kAtlasSize;
  for (int i = 0; i < count; ++i) {
    const stbtt_packedchar& p = packed[static_cast<std::size_t>(i)];
    Glyph& g = font->glyphs_[static_cast<std::size_t>(i)];
    g.x0 = p.xoff;
    g.x1 = p.xoff2;
    g.y0 = -p.yoff2;  // stb measures down from the baseline
    g.y1 = -p.yoff;
    g.u0 = p.x0 * inv;
    g.u1 = p.x1 * inv;
    g.v0 = p.y0 * inv;
    g.v1 = p.y1 * inv;
    g.advance = p.xadvance;
  }
  auto atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize);
  atlas->name = font->name_ + " atlas";
  auto& px = atlas->pixels();
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    px[i * 4 + 0] = 255;
    px[i * 4 + 1] = 255;
    px[i * 4 + 2] = 255;
    px[i * 4 + 3] = coverage[i];
  }
  font->atlas_ = std::move(atlas);
  return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, float bakeSize) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes), bakeSize, std::filesystem::path(path).filename().string());
}

std::vector<std::string> Font::AssetFolders() {
  std::vector<std::string> folders;
  if (const char* env = std::getenv("LURK_BUILD_ASSETS_DIR"); env != nullptr && *env != '\0')
    folders.emplace_back(env);
  if (char* base = SDL_GetBasePath(); base != nullptr) {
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
  tried = true;
  for (const std::string& folder : AssetFolders()) {
    const std::string path = folder + "/fonts/DejaVuSans-Bold.ttf";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    font = LoadFile(path);
    if (font) return font;
  }
  Log::Error("[Font] The game font fonts/DejaVuSans-Bold.ttf is missing from the assets; texts stay blank");
  return font;
}

const Font::Glyph& Font::Find(std::uint32_t codepoint) const {
  if (codepoint < kFirstCodepoint || codepoint > kLastCodepoint) codepoint = '?';
  return glyphs_[codepoint - kFirstCodepoint];
}

}  // namespace lurk
