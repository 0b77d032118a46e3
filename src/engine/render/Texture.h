// A picture in memory (RGBA8, top row first) that the renderer uploads on first use and again
// whenever its version changes. Sprites, the font atlas, render targets read back and procedural
// pictures are all Textures. Each one has a process-unique id the GPU cache is keyed by.
// A painted texture draws its pixels only when something first reads them (the renderer
// uploading it, a screenshot, a test), so pictures no screen shows cost nothing, headless too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurk {

class Texture {
 public:
  Texture(int width, int height);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint64_t id() const { return id_; }
  std::uint32_t version() const { return version_; }
  // After editing pixels, so the renderer uploads them again.
  void MarkChanged() { ++version_; }

  std::vector<std::uint8_t>& pixels() {
    if (stale_) Paint();
    return rgba_;
  }
  const std::vector<std::uint8_t>& pixels() const {
    if (stale_) Paint();
    return rgba_;
  }
  void SetPixel(int x, int y, std::uint32_t rgba);  // 0xRRGGBBAA
  std::uint32_t GetPixel(int x, int y) const;

  std::string name;
  bool linearFilter = true;
  bool repeat = false;
  // When set, the renderer draws into this texture (a render target) instead of uploading it.
  bool renderTarget = false;

  // A shared 1×1 white picture for untextured drawing.
  static const std::shared_ptr<Texture>& White();
  // Decodes PNG or JPEG bytes; nullptr with `error` for anything that does not decode or is larger
  // than 8192 on a side.
  static std::shared_ptr<Texture> Decode(const std::uint8_t* data, std::size_t size, std::string& error);
  static std::shared_ptr<Texture> LoadFile(const std::string& path);

  // A picture whose pixels `paint` draws the first time they are read; nothing is allocated or
  // drawn before that.
  using Painter = std::function<void(Texture&)>;
  static std::shared_ptr<Texture> Painted(int width, int height, Painter paint);
  // The next read paints again (and the renderer uploads the new picture); for a painted texture.
  void Repaint();
  // True while the pixels wait for their painter (nothing has read them since the last Repaint).
  bool waitingToPaint() const { return stale_; }

 private:
  struct Deferred {};
  Texture(int width, int height, Deferred);
  void Paint() const;
  int width_;
  int height_;
  std::uint64_t id_;
  std::uint32_t version_ = 1;
  // Mutable: a const read of a painted picture still has to draw it first.
  mutable std::vector<std::uint8_t> rgba_;
  Painter painter_;
  mutable bool stale_ = false;
};

}  // namespace lurk
