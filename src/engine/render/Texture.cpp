/*
 * Keeps pictures as four bytes per pixel and can put off both allocating and drawing them. A
 * painted texture starts stale; the first access to its pixels runs Paint, and Repaint makes it
 * stale again and raises the version. LoadFile passes a file's bytes to Decode, which checks the
 * picture's dimensions before expanding it.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

namespace lurk {

namespace {
// Atomic, so textures created on several threads still get distinct ids. Counting starts at 1.
std::atomic<std::uint64_t> gNextTextureId{1};
constexpr int kMaxSide = 8192;
}  // namespace

// Sides are clamped to at least 1, so 0x5 becomes 1x5 and the buffer is never empty.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(gNextTextureId.fetch_add(1)) {
  rgba_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

Texture::Texture(int width, int height, Deferred)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(gNextTextureId.fetch_add(1)) {}

std::shared_ptr<Texture> Texture::Painted(int width, int height, Painter paint) {
  // Plain new, because make_shared cannot reach the private deferred constructor.
  std::shared_ptr<Texture> texture(new Texture(width, height, Deferred{}));
  texture->painter_ = std::move(paint);
  texture->stale_ = texture->painter_ != nullptr;
  // With an empty painter nothing would ever fill the buffer, so it is zeroed now.
  if (!texture->stale_)
    texture->rgba_.assign(static_cast<std::size_t>(texture->width_) * texture->height_ * 4, 0);
  return texture;
}

void Texture::Repaint() {
  if (!painter_) return;
  stale_ = true;
  ++version_;
}

void Texture::Paint() const {
  // Cleared first: the painter reads and writes the pixels through this same texture.
  stale_ = false;
  auto& self = const_cast<Texture&>(*this);
  // The first paint starts from zeros, but after Repaint the size is unchanged and the painter
  // finds the previous picture still there.
  rgba_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  self.painter_(self);
}

void Texture::SetPixel(int x, int y, std::uint32_t rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Painting comes first, or a later first read would draw over this pixel. The version is not
  // raised here: call MarkChanged after a round of edits.
  if (stale_) Paint();
  std::uint8_t* p =
      &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
             4];
  // Shifts fix the byte order on every platform: 0x11223344 is stored as 11 22 33 44.
  p[0] = static_cast<std::uint8_t>(rgba >> 24);
  p[1] = static_cast<std::uint8_t>(rgba >> 16);
  p[2] = static_cast<std::uint8_t>(rgba >> 8);
  p[3] = static_cast<std::uint8_t>(rgba);
}

std::uint32_t Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (stale_) Paint();
  const std::uint8_t* p =
      &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
             4];
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1);
    t->name = "white";
    t->SetPixel(0, 0, 0xFFFFFFFFu);
    return t;
  }();
  return white;
}

std::shared_ptr<Texture> Texture::Decode(const std::uint8_t* data, std::size_t size, std::string& error) {
  // The 256 MiB cap also keeps the size within the int that stb_image takes.
  if (data == nullptr || size == 0 || size > 256u * 1024u * 1024u) {
    error = "empty or oversized picture";
    return nullptr;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  // Reads only the header, so a small file declaring huge dimensions is refused before its pixels
  // are allocated.
  if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) == 0) {
    error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "not a picture";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = "picture too large";
    return nullptr;
  }
  // Asking for 4 channels expands grey or RGB sources, so the result holds exactly the w * h * 4
  // bytes copied below.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (pixels == nullptr) {
    error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "cannot decode";
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(w, h);
  std::memcpy(texture->pixels().data(), pixels, texture->pixels().size());
  stbi_image_free(pixels);
  return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warningf("[Texture] Cannot open {}", path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto texture = Decode(bytes.data(), bytes.size(), error);
  if (!texture) {
    Log::Warningf("[Texture] {} does not decode: {}", path, error);
    return nullptr;
  }
  texture->name = path;
  return texture;
}

}  // namespace lurk
