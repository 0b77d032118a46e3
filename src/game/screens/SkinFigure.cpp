/*
 * Paints a small figure pixel by pixel from rounded rectangles and keeps each finished sprite.
 * SkinFigure looks up colour and size in a static map first; on a miss it takes nine sample points
 * in each pixel, asks PartAt which part each one hits, averages the colours and lets Pack turn the
 * result into the pixel's 32 bits. The map has no lock, so calls must come from one thread at a
 * time.
 */
#include "game/screens/SkinFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace lurk {

namespace {

// Clamping finds the nearest point of the inner rectangle, r in from each side; the point is
// inside when it lies within r of that. For the torso, (0.3, 0.12) is measured from (0.5, 0.32):
// 0.08 is more than 0.22 squared, 0.0484, so the corner is cut off. r may be at most half the
// shorter side, or clamp gets crossed bounds.
bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const float cx = std::clamp(x, x0 + r, x1 - r);
  const float cy = std::clamp(y, y0 + r, y1 - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The figure in unit coordinates (y down): body with two legs, a backpack on the left, a visor.
enum class Part : std::uint8_t { None, Outline, Body, Shade, Visor, Shine };

Part PartAt(float x, float y) {
  const float o = 0.035f;  // outline width
  // Growing the sides and r by the same amount leaves the corner centres in place, so the outline
  // keeps an even width around corners.
  const auto body = [](float px, float py, float grow) {
    const bool torso =
        InRoundRect(px, py, 0.28f - grow, 0.1f - grow, 0.78f + grow, 0.8f + grow, 0.22f + grow);
    const bool legL =
        InRoundRect(px, py, 0.28f - grow, 0.6f - grow, 0.48f + grow, 0.94f + grow, 0.07f + grow);
    const bool legR =
        InRoundRect(px, py, 0.58f - grow, 0.6f - grow, 0.78f + grow, 0.94f + grow, 0.07f + grow);
    return torso || legL || legR;
  };
  const auto pack = [](float px, float py, float grow) {
    return InRoundRect(px, py, 0.14f - grow, 0.34f - grow, 0.32f + grow, 0.72f + grow, 0.07f + grow);
  };
  const auto visor = [](float px, float py, float grow) {
    return InRoundRect(px, py, 0.46f - grow, 0.24f - grow, 0.88f + grow, 0.46f + grow, 0.11f + grow);
  };
  // The order is the layering: the visor with its rim covers the body, and both fills are tested
  // before the outer outline, so no dark line runs where body and backpack meet.
  if (visor(x, y, 0.0f)) {
    return InRoundRect(x, y, 0.6f, 0.28f, 0.8f, 0.34f, 0.03f) ? Part::Shine : Part::Visor;
  }
  if (visor(x, y, o)) return Part::Outline;
  if (body(x, y, 0.0f)) return Part::Body;
  if (pack(x, y, 0.0f)) return Part::Shade;
  if (body(x, y, o) || pack(x, y, o)) return Part::Outline;
  return Part::None;
}

std::uint32_t Pack(glm::vec4 c) {
  const auto b = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
}

}  // namespace

std::shared_ptr<Sprite> SkinFigure(glm::vec4 bodyColor, int size) {
  static std::map<std::tuple<std::uint32_t, int>, std::shared_ptr<Sprite>> made;
  // Alpha is fixed before the key is made, so colours that differ only in alpha share one sprite.
  bodyColor.a = 1.0f;
  const auto key = std::make_tuple(Pack(bodyColor), size);
  if (auto it = made.find(key); it != made.end()) return it->second;

  const glm::vec4 outline{0.06f, 0.07f, 0.12f, 1.0f};
  const glm::vec4 shade{bodyColor.r * 0.7f, bodyColor.g * 0.7f, bodyColor.b * 0.7f, 1.0f};
  const glm::vec4 visor{0.62f, 0.86f, 0.96f, 1.0f};
  const glm::vec4 shine{0.95f, 1.0f, 1.0f, 1.0f};
  auto texture = std::make_shared<Texture>(size, size);
  texture->name = "SkinFigure";
  constexpr int kSamples = 3;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec4 sum{0.0f};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float u =
              (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size);
          const float v =
              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size);
          switch (PartAt(u, v)) {
            case Part::None: break;
            case Part::Outline: sum += outline; break;
            case Part::Body: sum += bodyColor; break;
            case Part::Shade: sum += shade; break;
            case Part::Visor: sum += visor; break;
            case Part::Shine: sum += shine; break;
          }
        }
      }
      // Samples that hit nothing add zero. With 4 of 9 on the outline, alpha is 4/9 and the colour
      // 4/9 of the outline's; dividing by alpha below brings the full outline colour back.
      sum /= static_cast<float>(kSamples * kSamples);
      // Straight alpha: the colour of the covered samples, their share as alpha.
      const glm::vec4 color = sum.a > 0.0f ? glm::vec4(glm::vec3(sum) / sum.a, sum.a) : glm::vec4(0.0f);
      texture->SetPixel(x, y, Pack(color));
    }
  }
  auto sprite = Sprite::FromTexture(std::move(texture), "SkinFigure");
  made.emplace(key, sprite);
  return sprite;
}

}  // namespace lurk
