/*
 * Builds each shape as a closure that takes a point and returns its signed distance, so the maths
 * runs when the result is called. Combining functions own the closures passed to them. Moving a
 * shape means moving the query point the opposite way, and min or max joins distances, which keeps
 * the sign right though the size may fall short of the true distance.
 */
#include "Shape.h"

#include <algorithm>
#include <utility>

namespace icons {

Sdf Circle(V2 centre, float radius) {
  return [=](V2 p) { return Length(p - centre) - radius; };
}

Sdf Box(V2 centre, V2 half, float rounding) {
  return [=](V2 p) {
    const V2 d = p - centre;
    // Rounding is taken off the half size here and given back in the return, so the outer size
    // holds: half 0.4 with rounding 0.1 puts the core's edge at 0.3 and the outline at 0.4.
    const V2 q{std::abs(d.x) - half.x + rounding, std::abs(d.y) - half.y + rounding};
    const V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - rounding;
  };
}

namespace {
float SegmentDistance(V2 p, V2 a, V2 b) {
  const V2 ab = b - a;
  const float len2 = Dot(ab, ab);
  // A segment of zero length counts as a point instead of dividing by zero.
  const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(p - (a + ab * t));
}
}  // namespace

Sdf Segment(V2 a, V2 b, float radius) {
  return [=](V2 p) { return SegmentDistance(p, a, b) - radius; };
}

Sdf Polyline(const std::vector<V2>& points, float radius) {
  return [points, radius](V2 p) {
    float d = 1e9f;
    for (std::size_t i = 1; i < points.size(); ++i)
      d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
    return d - radius;
  };
}

Sdf Polygon(std::vector<V2> points) {
  return [pts = std::move(points)](V2 p) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
      const V2 a = pts[i];
      const V2 b = pts[j];
      // Even-odd test: each edge crossed by a ray to the right flips the side. The strict
      // comparisons count a shared corner once and skip level edges, so the division is never by
      // zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -d : d;
  };
}

Sdf Ring(V2 centre, float radius, float width) {
  return [=](V2 p) { return std::abs(Length(p - centre) - radius) - width; };
}

Sdf Ellipse(V2 centre, V2 radii) {
  return [=](V2 p) {
    const V2 d = p - centre;
    const V2 n{d.x / radii.x, d.y / radii.y};
    return (Length(n) - 1.0f) * std::min(radii.x, radii.y);
  };
}

Sdf Star(V2 centre, float outer, float inner, int points) {
  std::vector<V2> p;
  for (int i = 0; i < points * 2; ++i) {
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    p.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return Polygon(std::move(p));
}

Sdf Union(std::vector<Sdf> parts) {
  return [parts = std::move(parts)](V2 p) {
    float d = 1e9f;
    for (const Sdf& s : parts) d = std::min(d, s(p));
    return d;
  };
}

Sdf Cut(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), -b(p)); };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), b(p)); };
}

Sdf Grow(Sdf a, float by) {
  return [a = std::move(a), by](V2 p) { return a(p) - by; };
}

Sdf Rotate(Sdf a, V2 pivot, float degrees) {
  // Negative because the query point turns back: at 90 degrees a point below the pivot samples the
  // shape to its right.
  const float r = -degrees * kPi / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return [a = std::move(a), pivot, c, s](V2 p) {
    const V2 d = p - pivot;
    return a(pivot + V2{d.x * c - d.y * s, d.x * s + d.y * c});
  };
}

Sdf Scale(Sdf a, V2 pivot, float factor) {
  return
      [a = std::move(a), pivot, factor](V2 p) { return a(pivot + (p - pivot) * (1.0f / factor)) * factor; };
}

Sdf Around(Sdf a, V2 centre, int count) {
  const float step = 2 * kPi / static_cast<float>(count);
  return [a = std::move(a), centre, step](V2 p) {
    const V2 d = p - centre;
    const float angle = std::atan2(d.y, d.x);
    // Turns the point back to the nearest copy: with count 4, 100 degrees becomes 10. Only that
    // copy is measured, so a shape reaching further than half a step either side is cut.
    const float back = -std::round(angle / step) * step;
    const float c = std::cos(back);
    const float s = std::sin(back);
    return a(centre + V2{d.x * c - d.y * s, d.x * s + d.y * c});
  };
}

}  // namespace icons
