// Signed distances of the shapes the icons are drawn from, in the icon's unit square (0..1, y
// down): negative inside, positive outside. Shapes combine with Union, Cut and Intersect, and
// a pixel's coverage comes from its distance to the edge, so every edge is antialiased.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

namespace icons {

struct V2 {
  float x = 0;
  float y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(V2 a) { return std::sqrt(Dot(a, a)); }

constexpr float kPi = 3.14159265358979f;

// A distance field over the unit square.
using Sdf = std::function<float(V2)>;

Sdf Circle(V2 centre, float radius);
// An axis-aligned box given by its centre and half size, with rounded corners.
Sdf Box(V2 centre, V2 half, float rounding = 0.0f);
// A segment with round caps, `radius` thick on each side.
Sdf Segment(V2 a, V2 b, float radius);
// A polyline of round-capped segments.
Sdf Polyline(const std::vector<V2>& points, float radius);
// A closed polygon (any winding, convex or not).
Sdf Polygon(std::vector<V2> points);
// A circle's outline, `width` thick on each side of `radius`.
Sdf Ring(V2 centre, float radius, float width);
// An ellipse (approximate distance, exact on the edge).
Sdf Ellipse(V2 centre, V2 radii);
// A star with `points` tips between the outer and inner radius, the first tip straight up.
Sdf Star(V2 centre, float outer, float inner, int points = 5);

Sdf Union(std::vector<Sdf> parts);
// `a` with `b` cut out of it.
Sdf Cut(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
// Grows (positive) or shrinks a shape; growing a sharp polygon rounds its corners.
Sdf Grow(Sdf a, float by);
// The shape turned by `degrees` (clockwise on screen) about `pivot`.
Sdf Rotate(Sdf a, V2 pivot, float degrees);
// The shape scaled by `factor` about `pivot`.
Sdf Scale(Sdf a, V2 pivot, float factor);
// Copies of a shape drawn at angle 0 (pointing right), repeated `count` times around `centre`.
Sdf Around(Sdf a, V2 centre, int count);

}  // namespace icons
