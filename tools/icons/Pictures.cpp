#include "Pictures.h"

#include <cmath>

namespace icons {

namespace {

constexpr int kIcon = 192;  // icons are drawn up to about 300 px at the reference resolution

// The point where a line from `apex` touches the circle, on the given side (+1 right, -1 left).
V2 Tangent(V2 centre, float radius, V2 apex, float side) {
  const V2 d = apex - centre;
  const float dist = Length(d);
  const float base = std::atan2(d.y, d.x);
  const float a = base + side * std::acos(radius / dist);
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

// The closed and the open padlock share the body; the open one has its shackle lifted and swung.
Sdf Padlock(bool open) {
  const Sdf body = Cut(Box({0.5f, 0.68f}, {0.31f, 0.23f}, 0.07f),
                       Union({Circle({0.5f, 0.64f}, 0.065f), Box({0.5f, 0.74f}, {0.028f, 0.08f}, 0.02f)}));
  const float lift = open ? 0.09f : 0.0f;
  const V2 c{0.5f, 0.38f - lift};
  const float r = 0.18f;
  const float w = 0.055f;
  const Sdf arch = Intersect(Ring(c, r, w), Box({0.5f, c.y - 0.25f}, {0.4f, 0.25f}));
  const float legBottom = 0.5f;
  // The legs reach into the arch so no seam shows where they meet.
  const float top = c.y - 0.04f;
  const Sdf right = Box({0.5f + r, (top + legBottom) / 2}, {w, (legBottom - top) / 2});
  const float leftBottom = open ? c.y + 0.06f : legBottom;
  const Sdf left = Box({0.5f - r, (top + leftBottom) / 2}, {w, (leftBottom - top) / 2});
  return Union({body, arch, right, left});
}

Sdf Coin() {
  const Sdf disc = Circle({0.5f, 0.5f}, 0.46f);
  return Cut(Cut(disc, Ring({0.5f, 0.5f}, 0.365f, 0.028f)), Grow(Star({0.5f, 0.515f}, 0.22f, 0.095f), 0.01f));
}

Sdf Play() { return Grow(Polygon({{0.34f, 0.22f}, {0.80f, 0.5f}, {0.34f, 0.78f}}), 0.05f); }

Sdf Bulb() {
  const Sdf glass = Union({Circle({0.5f, 0.38f}, 0.27f),
                           Polygon({{0.32f, 0.5f}, {0.68f, 0.5f}, {0.62f, 0.66f}, {0.38f, 0.66f}})});
  const Sdf shine = Intersect(Ring({0.5f, 0.38f}, 0.17f, 0.03f), Box({0.36f, 0.26f}, {0.14f, 0.12f}));
  return Union({Cut(glass, shine), Box({0.5f, 0.735f}, {0.13f, 0.035f}, 0.03f),
                Box({0.5f, 0.83f}, {0.10f, 0.035f}, 0.03f)});
}

Sdf Bell() {
  return Union({Circle({0.5f, 0.15f}, 0.06f), Circle({0.5f, 0.42f}, 0.25f),
                Grow(Polygon({{0.27f, 0.42f}, {0.73f, 0.42f}, {0.78f, 0.68f}, {0.22f, 0.68f}}), 0.0f),
                Box({0.5f, 0.71f}, {0.39f, 0.05f}, 0.05f),
                Intersect(Circle({0.5f, 0.81f}, 0.09f), Box({0.5f, 0.86f}, {0.2f, 0.06f}))});
}

Sdf ErrorMark() {
  const Sdf cross = Union(
      {Segment({0.35f, 0.35f}, {0.65f, 0.65f}, 0.065f), Segment({0.65f, 0.35f}, {0.35f, 0.65f}, 0.065f)});
  return Cut(Circle({0.5f, 0.5f}, 0.46f), cross);
}

// A startled face: wide eyes, raised brows and an open mouth.
Sdf Scare() {
  const Sdf face = Circle({0.5f, 0.52f}, 0.44f);
  const Sdf cuts = Union(
      {Circle({0.35f, 0.46f}, 0.075f), Circle({0.65f, 0.46f}, 0.075f), Ellipse({0.5f, 0.72f}, {0.09f, 0.12f}),
       Segment({0.25f, 0.30f}, {0.40f, 0.27f}, 0.028f), Segment({0.60f, 0.27f}, {0.75f, 0.30f}, 0.028f)});
  return Cut(face, cuts);
}

Sdf Gear() {
  const V2 c{0.5f, 0.5f};
  const Sdf tooth = Box({0.5f + 0.38f, 0.5f}, {0.09f, 0.075f}, 0.025f);
  return Cut(Union({Circle(c, 0.34f), Around(tooth, c, 8)}), Circle(c, 0.14f));
}

Sdf Wrench() {
  const Sdf head =
      Cut(Circle({0.66f, 0.34f}, 0.18f),
          Union({Circle({0.77f, 0.23f}, 0.11f), Segment({0.77f, 0.23f}, {0.95f, 0.05f}, 0.11f)}));
  const Sdf handle = Segment({0.32f, 0.68f}, {0.6f, 0.4f}, 0.075f);
  const Sdf end = Cut(Circle({0.27f, 0.73f}, 0.12f), Circle({0.27f, 0.73f}, 0.05f));
  return Union({head, handle, end});
}

Sdf Cup() {
  const Sdf body = Union({Box({0.45f, 0.55f}, {0.23f, 0.12f}), Box({0.45f, 0.6f}, {0.23f, 0.17f}, 0.1f)});
  const Sdf handle = Intersect(Ring({0.68f, 0.56f}, 0.09f, 0.035f), Box({0.82f, 0.56f}, {0.14f, 0.2f}));
  const Sdf saucer = Box({0.47f, 0.84f}, {0.33f, 0.035f}, 0.035f);
  const Sdf steam =
      Union({Polyline({{0.36f, 0.32f}, {0.33f, 0.25f}, {0.37f, 0.18f}, {0.34f, 0.11f}}, 0.025f),
             Polyline({{0.52f, 0.32f}, {0.49f, 0.25f}, {0.53f, 0.18f}, {0.50f, 0.11f}}, 0.025f)});
  return Union({body, handle, saucer, steam});
}

Sdf Sliders() {
  std::vector<Sdf> parts;
  const float ys[] = {0.25f, 0.5f, 0.75f};
  const float knobs[] = {0.34f, 0.64f, 0.44f};
  for (int i = 0; i < 3; ++i) {
    parts.push_back(Segment({0.14f, ys[i]}, {0.86f, ys[i]}, 0.035f));
    parts.push_back(Circle({knobs[i], ys[i]}, 0.09f));
  }
  return Union(std::move(parts));
}

Sdf Drop() {
  const V2 c{0.5f, 0.62f};
  const float r = 0.26f;
  const V2 apex{0.5f, 0.07f};
  const Sdf body =
      Union({Circle(c, r), Polygon({apex, Tangent(c, r, apex, 1.0f), c, Tangent(c, r, apex, -1.0f)})});
  const Sdf shine = Intersect(Ring(c, 0.16f, 0.028f), Box({0.37f, 0.72f}, {0.13f, 0.13f}));
  return Cut(body, shine);
}

Sdf Bolt() {
  return Grow(Polygon({{0.42f, 0.06f},
                       {0.70f, 0.06f},
                       {0.55f, 0.38f},
                       {0.76f, 0.38f},
                       {0.34f, 0.94f},
                       {0.45f, 0.54f},
                       {0.24f, 0.54f}}),
              0.012f);
}

Sdf CodeMark() {
  return Union({Polyline({{0.33f, 0.28f}, {0.13f, 0.5f}, {0.33f, 0.72f}}, 0.05f),
                Polyline({{0.67f, 0.28f}, {0.87f, 0.5f}, {0.67f, 0.72f}}, 0.05f),
                Segment({0.57f, 0.2f}, {0.43f, 0.8f}, 0.045f)});
}

// A dagger, point up and to the right.
Sdf Dagger() {
  const Sdf upright =
      Union({Polygon({{0.5f, 0.04f}, {0.585f, 0.18f}, {0.585f, 0.6f}, {0.415f, 0.6f}, {0.415f, 0.18f}}),
             Box({0.5f, 0.645f}, {0.18f, 0.035f}, 0.03f), Box({0.5f, 0.77f}, {0.05f, 0.1f}, 0.03f),
             Circle({0.5f, 0.9f}, 0.06f)});
  return Rotate(Scale(upright, {0.5f, 0.5f}, 1.2f), {0.5f, 0.5f}, 45.0f);
}

// A clock face at ten past ten, for the stage clock.
Sdf Clock() {
  const V2 c{0.5f, 0.52f};
  return Union({Ring(c, 0.36f, 0.06f), Segment(c, {0.5f, 0.3f}, 0.05f), Segment(c, {0.66f, 0.6f}, 0.05f),
                Box({0.5f, 0.08f}, {0.09f, 0.04f}, 0.02f)});
}

// A crew member: a round head over a rounded body, for the crew counter.
Sdf CrewFigure() { return Union({Circle({0.5f, 0.27f}, 0.17f), Box({0.5f, 0.7f}, {0.27f, 0.24f}, 0.14f)}); }

Sdf RingPicture(float thickness) {
  constexpr float outer = 0.49f;
  return Cut(Circle({0.5f, 0.5f}, outer), Circle({0.5f, 0.5f}, outer - thickness));
}

std::vector<Picture> Make() {
  std::vector<Picture> p;
  auto icon = [&p](std::string name, Sdf shape) {
    p.push_back({std::move(name), kIcon, 0, std::move(shape)});
  };
  icon("coin", Coin());
  icon("lock", Padlock(false));
  icon("unlock", Padlock(true));
  icon("play", Play());
  icon("star", Grow(Star({0.5f, 0.54f}, 0.45f, 0.19f), 0.015f));
  icon("tip", Bulb());
  icon("notification", Bell());
  icon("error", ErrorMark());
  icon("scare", Scare());
  icon("work", Gear());
  icon("attack", Dagger());
  icon("clock", Clock());
  icon("crew", CrewFigure());
  // Work types by number: FIX, TEA, SETTING, WATER, LIGHTING, CODE.
  icon("work-0", Wrench());
  icon("work-1", Cup());
  icon("work-2", Sliders());
  icon("work-3", Drop());
  icon("work-4", Bolt());
  icon("work-5", CodeMark());
  p.push_back({"disc", 256, 0, Circle({0.5f, 0.5f}, 0.49f)});
  p.push_back({"ring-10", 256, 0, RingPicture(0.10f)});
  p.push_back({"ring-14", 256, 0, RingPicture(0.14f)});
  // Plain white, for bars and backgrounds drawn from the same texture as everything else.
  p.push_back({"white", 16, 0, Box({0.5f, 0.5f}, {1.0f, 1.0f})});
  // A rounded square whose corners are the nine-slice border: 64 px of a 160 px picture.
  p.push_back({"rounded", 160, 64, Box({0.5f, 0.5f}, {0.5f, 0.5f}, 0.4f)});
  return p;
}

}  // namespace

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = Make();
  return pictures;
}

}  // namespace icons
