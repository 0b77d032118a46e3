#include "engine/ui/ProceduralSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace lurk {

namespace {

constexpr float kPi = 3.14159265358979f;

// Coverage of a shape given as "inside(x, y)" in unit coordinates (0..1, y down), 4 × 4 samples.
using Shape = std::function<bool(float, float)>;

std::shared_ptr<Texture> Rasterise(int w, int h, const Shape& inside, const std::string& name) {
  auto t = std::make_shared<Texture>(w, h);
  t->name = name;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / static_cast<float>(w);
          const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / static_cast<float>(h);
          if (inside(u, v)) ++hits;
        }
      }
      t->SetPixel(x, y, 0xFFFFFF00u | static_cast<std::uint32_t>(hits * 255 / 16));
    }
  }
  return t;
}

bool InCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
bool InRect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  if (!InRect(x, y, x0, y0, x1, y1)) return false;
  const float cx = std::clamp(x, x0 + r, x1 - r);
  const float cy = std::clamp(y, y0 + r, y1 - r);
  return InCircle(x, y, cx, cy, r);
}
bool InPolygon(float x, float y, const std::vector<glm::vec2>& p) {
  bool in = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if (((p[i].y > y) != (p[j].y > y)) && (x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)) in = !in;
  }
  return in;
}
// A thick line segment.
bool InSegment(float x, float y, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 p(x, y);
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  const glm::vec2 d = p - (a + ab * t);
  return glm::dot(d, d) <= r * r;
}

std::vector<glm::vec2> Star(float cx, float cy, float outer, float inner) {
  std::vector<glm::vec2> p;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float r = i % 2 == 0 ? outer : inner;
    p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return p;
}

std::vector<glm::vec2> Gear(float cx, float cy, float outer, float inner, int teeth) {
  std::vector<glm::vec2> p;
  const int n = teeth * 4;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float r = (i % 4 < 2) ? outer : inner;
    p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return p;
}

Shape IconShape(std::string_view name) {
  if (name == "coin") {
    return [](float x, float y) {
      const bool disc = InCircle(x, y, 0.5f, 0.5f, 0.46f);
      const bool groove = InCircle(x, y, 0.5f, 0.5f, 0.36f) && !InCircle(x, y, 0.5f, 0.5f, 0.30f);
      const bool mark = InRect(x, y, 0.44f, 0.28f, 0.56f, 0.72f);
      return disc && !groove && !mark;
    };
  }
  if (name == "lock" || name == "unlock") {
    const bool open = name == "unlock";
    return [open](float x, float y) {
      const bool body = InRoundRect(x, y, 0.18f, 0.45f, 0.82f, 0.92f, 0.08f);
      const bool hole = InCircle(x, y, 0.5f, 0.63f, 0.07f) || InRect(x, y, 0.47f, 0.63f, 0.53f, 0.78f);
      const float sx = open ? 0.14f : 0.0f;
      const bool arc = InCircle(x, y, 0.5f + sx, 0.34f, 0.24f) && !InCircle(x, y, 0.5f + sx, 0.34f, 0.15f) && y <= 0.34f;
      const bool legs = InRect(x, y, 0.26f + sx, 0.34f, 0.35f + sx, 0.47f) ||
                        (!open && InRect(x, y, 0.65f, 0.34f, 0.74f, 0.47f)) ||
                        (open && InRect(x, y, 0.65f + sx, 0.34f, 0.74f + sx, 0.40f));
      return (body && !hole) || arc || legs;
    };
  }
  if (name == "play") {
    return [](float x, float y) { return InPolygon(x, y, {{0.28f, 0.15f}, {0.86f, 0.5f}, {0.28f, 0.85f}}); };
  }
  if (name == "star") {
    const auto star = Star(0.5f, 0.54f, 0.47f, 0.2f);
    return [star](float x, float y) { return InPolygon(x, y, star); };
  }
  if (name == "tip") {
    return [](float x, float y) {
      return InCircle(x, y, 0.5f, 0.4f, 0.3f) || InRect(x, y, 0.37f, 0.55f, 0.63f, 0.78f) ||
             InRoundRect(x, y, 0.4f, 0.8f, 0.6f, 0.9f, 0.04f);
    };
  }
  if (name == "notification" || name == "scare") {
    const bool scare = name == "scare";
    return [scare](float x, float y) {
      auto bang = [&](float cx) { return InRoundRect(x, y, cx - 0.07f, 0.1f, cx + 0.07f, 0.62f, 0.06f) || InCircle(x, y, cx, 0.8f, 0.08f); };
      if (scare) return bang(0.3f) || bang(0.7f);
      const bool disc = InCircle(x, y, 0.5f, 0.5f, 0.46f);
      return disc && !bang(0.5f);
    };
  }
  if (name == "error") {
    return [](float x, float y) {
      const bool disc = InCircle(x, y, 0.5f, 0.5f, 0.46f);
      const bool cross = InSegment(x, y, {0.32f, 0.32f}, {0.68f, 0.68f}, 0.07f) || InSegment(x, y, {0.68f, 0.32f}, {0.32f, 0.68f}, 0.07f);
      return disc && !cross;
    };
  }
  if (name == "work") {
    const auto gear = Gear(0.5f, 0.5f, 0.46f, 0.36f, 8);
    return [gear](float x, float y) { return InPolygon(x, y, gear) && !InCircle(x, y, 0.5f, 0.5f, 0.15f); };
  }
  return nullptr;
}

template <typename Make>
std::shared_ptr<Sprite> Cached(const std::string& key, Make make) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Sprite> s = make();
  cache[key] = s;
  return s;
}

}  // namespace

std::shared_ptr<Sprite> ProceduralSprites::Disc(int size) {
  return Cached("disc" + std::to_string(size), [size] {
    return Sprite::FromTexture(Rasterise(size, size, [](float x, float y) { return InCircle(x, y, 0.5f, 0.5f, 0.49f); }, "disc"));
  });
}

std::shared_ptr<Sprite> ProceduralSprites::Ring(int size, float thickness) {
  return Cached("ring" + std::to_string(size) + ":" + std::to_string(thickness), [size, thickness] {
    const float outer = 0.49f;
    const float inner = std::max(0.0f, outer - thickness);
    return Sprite::FromTexture(Rasterise(size, size,
                                         [outer, inner](float x, float y) {
                                           return InCircle(x, y, 0.5f, 0.5f, outer) && !InCircle(x, y, 0.5f, 0.5f, inner);
                                         },
                                         "ring"));
  });
}

std::shared_ptr<Sprite> ProceduralSprites::RoundedRect(int radius) {
  return Cached("round" + std::to_string(radius), [radius] {
    const int size = radius * 4;
    auto tex = Rasterise(size, size, [](float x, float y) { return InRoundRect(x, y, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f); },
                         "rounded");
    const float b = static_cast<float>(radius);
    return Sprite::FromTexture(tex, "rounded", glm::vec4(b, b, b, b));
  });
}

std::shared_ptr<Sprite> ProceduralSprites::Icon(std::string_view name, int size) {
  Shape shape = IconShape(name);
  if (!shape) return nullptr;
  const std::string n(name);
  return Cached("icon:" + n + std::to_string(size),
                [&] { return Sprite::FromTexture(Rasterise(size, size, shape, n), n); });
}

}  // namespace lurk
