/*
 * Turns an image's settings into triangles. Populate works out the tint, texture and rectangle,
 * shrinks the rectangle when the aspect must be kept, then emits a single quad or hands over to
 * PopulateSliced for up to nine quads or PopulateRadial for a fan around the centre. Positions run
 * upwards in y while v runs down from the texture's top, so each path pairs the lower edge with
 * the larger v of an upright sprite. Nothing is kept between calls: the geometry is worked out
 * afresh from the public fields.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lurk {

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

glm::vec2 Image::PreferredSize() const {
  if (sprite) return sprite->size;
  return Graphic::PreferredSize();
}

void Image::Populate(UIMeshBuilder& b, const UIRect& rectIn) {
  // The group alpha scales only the alpha channel; a fully transparent image then adds no geometry
  // at all.
  const glm::vec4 tint = color * stateTint * glm::vec4(1.0f, 1.0f, 1.0f, b.alpha);
  if (tint.a <= 0.0f) return;
  const std::uint32_t c = PackColor(tint);
  // Without a sprite texture the white one is used, so the vertex colour alone decides what is
  // seen.
  const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : Texture::White().get();
  const glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
  UIRect r = rectIn;
  if (preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0) {
    const float aspect = sprite->size.x / sprite->size.y;
    // A square sprite in a 200 × 100 rectangle (2 > 1) is narrowed to a width of 100 and moved
    // right by 50 to stay centred. The small floor on the height avoids a division by zero.
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  switch (type) {
    case ImageType::Simple:
      b.Quad(tex, r.x, r.y, r.x + r.width, r.y + r.height, {uv.x, uv.y}, {uv.z, uv.w}, c);
      return;
    case ImageType::Sliced:
      if (sprite && sprite->HasBorder()) {
        PopulateSliced(b, r, tex, c);
      } else {
        b.Quad(tex, r.x, r.y, r.x + r.width, r.y + r.height, {uv.x, uv.y}, {uv.z, uv.w}, c);
      }
      return;
    case ImageType::Filled: {
      // Clamped again because fillAmount is public and can be set without SetFillAmount.
      const float f = std::clamp(fillAmount, 0.0f, 1.0f);
      if (f <= 0.0f) return;
      if (fillMethod == FillMethod::Radial360) {
        PopulateRadial(b, r, tex, c);
        return;
      }
      float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
      float u0 = uv.x, u1 = uv.z, v0 = uv.y, v1 = uv.w;  // v0 top, v1 bottom
      if (fillMethod == FillMethod::Horizontal) {
        // The quad and its uv are cut by the same fraction, so the picture is uncovered rather
        // than squeezed. At 0.25 from the right, a bar from 0 to 200 covers 150 to 200 and shows
        // the last quarter of the texture.
        if (fillOrigin == 1) {
          x0 = x1 - r.width * f;
          u0 = u1 - (uv.z - uv.x) * f;
        } else {
          x1 = x0 + r.width * f;
          u1 = u0 + (uv.z - uv.x) * f;
        }
      } else {
        if (fillOrigin == 1) {
          // Filling from the top keeps v0 and pulls v1 towards it; filling from the bottom does
          // the reverse.
          y0 = y1 - r.height * f;
          v1 = v0 + (uv.w - uv.y) * f;
        } else {
          y1 = y0 + r.height * f;
          v0 = v1 - (uv.w - uv.y) * f;
        }
      }
      b.Quad(tex, x0, y0, x1, y1, {u0, v0}, {u1, v1}, c);
      return;
    }
  }
}

void Image::PopulateSliced(UIMeshBuilder& b, const UIRect& r, const Texture* tex, std::uint32_t c) const {
  const Sprite& s = *sprite;
  const float scale = std::max(pixelsPerUnitMultiplier, 1e-4f);
  float bl = s.border.x / scale, bb = s.border.y / scale, br = s.border.z / scale, bt = s.border.w / scale;
  // Borders larger than the rectangle shrink together so the corners never overlap.
  const float fx = (bl + br) > r.width && (bl + br) > 0 ? r.width / (bl + br) : 1.0f;
  // With borders of 30 and 30 in a height of 40 the factor is 2/3: both become 20 and the middle
  // row has no height left.
  const float fy = (bb + bt) > r.height && (bb + bt) > 0 ? r.height / (bb + bt) : 1.0f;
  bl *= fx;
  br *= fx;
  bb *= fy;
  bt *= fy;
  const std::array<float, 4> xs{r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
  const std::array<float, 4> ys{r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
  const float du = s.uv.z - s.uv.x;
  const float dv = s.uv.w - s.uv.y;
  // The texture is cut at the sprite's own border sizes, whatever the drawn borders shrank to: a
  // 16-pixel border on a 64-pixel sprite cuts at a quarter of the uv span.
  const std::array<float, 4> us{s.uv.x, s.uv.x + du * (s.border.x / s.size.x),
                                s.uv.z - du * (s.border.z / s.size.x), s.uv.z};
  // v runs from the top of the texture: bottom rows first here.
  const std::array<float, 4> vs{s.uv.w, s.uv.w - dv * (s.border.y / s.size.y),
                                s.uv.y + dv * (s.border.w / s.size.y), s.uv.y};
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 3; ++ix) {
      // Drops cells without area, such as the middle ones when the borders fill the rectangle, or
      // an edge whose border is 0.
      if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
      b.Quad(tex, xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], {us[ix], vs[iy + 1]}, {us[ix + 1], vs[iy]}, c);
    }
  }
}

void Image::PopulateRadial(UIMeshBuilder& b, const UIRect& r, const Texture* tex, std::uint32_t c) const {
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  const glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
  const glm::vec2 centre = r.center();
  const float hw = r.width * 0.5f;
  const float hh = r.height * 0.5f;
  // An empty rectangle must stop here, since uvOf divides by its width and height.
  if (hw <= 0 || hh <= 0) return;
  constexpr float kPi = 3.14159265358979f;
  // Start angles for bottom, right, top and left, counter-clockwise from the x axis with y up.
  const std::array<float, 4> origins{-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};
  const float start = origins[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))];
  const float sweep = f * 2.0f * kPi * (fillClockwise ? -1.0f : 1.0f);
  // Angles to visit: start, every rectangle corner inside the sweep, end; between two of them the
  // edge is straight.
  std::array<float, 6> angles{};
  std::size_t n = 0;
  angles[n++] = 0.0f;
  const std::array<float, 4> corners{std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                     std::atan2(-hh, hw)};
  std::array<float, 4> inside{};
  std::size_t ni = 0;
  for (float corner : corners) {
    // Turns the corner's angle into the distance travelled from the start in the fill direction,
    // from 0 up to a full turn; fmod keeps the sign, hence the added turn. Clockwise from the top
    // of a square, the top-right corner is at 45° - 90° = -45°, so 45° along, and is visited once
    // the fill passes 12.5%.
    float rel = corner - start;
    if (fillClockwise) rel = -rel;
    rel = std::fmod(rel, 2.0f * kPi);
    if (rel < 0) rel += 2.0f * kPi;
    if (rel > 0.0f && rel < std::fabs(sweep)) inside[ni++] = rel;
  }
  // At most four: a hand insertion sort (std::sort here trips g++ 12's bounds check at -O3).
  for (std::size_t i = 1; i < ni; ++i) {
    for (std::size_t j = i; j > 0 && inside[j - 1] > inside[j]; --j) std::swap(inside[j - 1], inside[j]);
  }
  for (std::size_t i = 0; i < ni; ++i) angles[n++] = inside[i];
  angles[n++] = std::fabs(sweep);
  auto edgePoint = [&](float rel) {
    const float a = start + (fillClockwise ? -rel : rel);
    const float dx = std::cos(a);
    const float dy = std::sin(a);
    // Distances along the ray to the vertical and the horizontal sides; the nearer one is where it
    // leaves the rectangle. A ray parallel to a side gets a huge distance so the other wins.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f;
    const float t = std::min(tx, ty);
    return centre + glm::vec2(dx, dy) * t;
  };
  auto uvOf = [&](glm::vec2 p) {
    const float fu = (p.x - r.x) / r.width;
    const float fv = (p.y - r.y) / r.height;
    return glm::vec2(uv.x + (uv.z - uv.x) * fu, uv.w + (uv.y - uv.w) * fv);
  };
  b.list->Use(tex, b.clipped, b.clip);
  const std::uint32_t centreIndex = b.list->AddVertex(b.Point(centre.x, centre.y), uvOf(centre), c);
  glm::vec2 prev = edgePoint(angles[0]);
  std::uint32_t prevIndex = b.list->AddVertex(b.Point(prev.x, prev.y), uvOf(prev), c);
  // Each step reuses the previous edge vertex. A quarter fill clockwise from the top of a square
  // visits 0°, 45° and 90°, giving two triangles.
  for (std::size_t i = 1; i < n; ++i) {
    const glm::vec2 p = edgePoint(angles[i]);
    const std::uint32_t idx = b.list->AddVertex(b.Point(p.x, p.y), uvOf(p), c);
    b.list->AddTriangle(centreIndex, prevIndex, idx);
    prevIndex = idx;
  }
}

}  // namespace lurk
