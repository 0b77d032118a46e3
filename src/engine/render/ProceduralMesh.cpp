/*
 * Generates vertex and index lists for simple solids. Flat faces go through Quad, curved sides
 * through Turn, which sweeps a profile round the y axis, and round end caps through Disc. Each
 * helper appends to the mesh it is given and offsets its indices by the vertices already there, so
 * a shape can combine several calls. Faces that meet at a hard edge get their own vertices, since
 * a vertex carries one normal.
 */
#include "engine/render/ProceduralMesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace lurk {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The corners run counter-clockwise seen from the side the normal points to, starting at the
// bottom left. The texture's v is 0 along the c-d edge and 1 along a-b.
void Quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 1}, kWhite});
  m.vertices.push_back({b, n, {1, 1}, kWhite});
  m.vertices.push_back({c, n, {1, 0}, kWhite});
  m.vertices.push_back({d, n, {0, 0}, kWhite});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution around y: profile points (radius, y) with their normals (nr, ny).
void Turn(Mesh& m, const std::vector<glm::vec4>& profile, int segments) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r) {
    // One column more than there are segments: the first and last share a position but need u = 0
    // and u = 1, or the texture would run backwards across the last strip.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float ca = std::cos(a), sa = std::sin(a);
      const glm::vec4& p = profile[static_cast<std::size_t>(r)];
      glm::vec3 n(p.z * sa, p.w, p.z * ca);
      // A zero normal is left as it is, since normalizing it would divide by zero.
      if (glm::dot(n, n) > 0) n = glm::normalize(n);
      m.vertices.push_back({glm::vec3(p.x * sa, p.y, p.x * ca),
                            n,
                            {static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(r) / static_cast<float>(std::max(1, rows - 1))},
                            kWhite});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      const std::uint32_t i1 = i0 + stride;
      // Two triangles per cell, facing outwards when the profile runs from bottom to top. Next to
      // a row of radius 0 one of the two has no area.
      m.indices.insert(m.indices.end(), {i0, i0 + 1, i1 + 1, i0, i1 + 1, i1});
    }
  }
}

// A fan of triangles around a centre vertex. The rim repeats its first point at the end, so 16
// segments add 1 + 17 vertices.
void Disc(Mesh& m, float radius, float y, bool up, int segments) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}, kWhite});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)},
                          n,
                          {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)},
                          kWhite});
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
    m.indices.insert(m.indices.end(), {centre, a, a + 1});
  }
}
}  // namespace

// Four vertices per face, 24 in all, so each face keeps its own flat normal and a full 0 to 1
// texture square.
MeshPtr ProceduralMesh::Box(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  const glm::vec3 h = size * 0.5f;
  Quad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
  Quad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
  Quad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
  Quad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
  Quad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
  Quad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
  return m;
}

MeshPtr ProceduralMesh::Plane(glm::vec2 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  const glm::vec2 h = size * 0.5f;
  Quad(*m, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, {-h.x, 0, -h.y}, {0, 1, 0});
  return m;
}

MeshPtr ProceduralMesh::Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  std::vector<glm::vec4> profile;
  for (int r = 0; r <= rings; ++r) {
    // The angle climbs from -90 to 90 degrees, pole to pole. The unit circle's cosine and sine
    // serve as the normal, whatever the radius.
    const float a = -kPi * 0.5f + kPi * static_cast<float>(r) / static_cast<float>(rings);
    profile.emplace_back(radius * std::cos(a), radius * std::sin(a), std::cos(a), std::sin(a));
  }
  Turn(*m, profile, segments);
  return m;
}

MeshPtr ProceduralMesh::Capsule(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Capsule";
  // Half the length of the straight part. Radius 0.5 and height 2 give 0.5; a height below twice
  // the radius gives 0, which leaves a sphere.
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<glm::vec4> profile;
  const int cap = std::max(3, segments / 4);
  for (int r = 0; r <= cap; ++r) {
    const float a = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(r) / static_cast<float>(cap);
    profile.emplace_back(radius * std::cos(a), -half + radius * std::sin(a), std::cos(a), std::sin(a));
  }
  // The equator is written a second time, shifted up: Turn joins the two equal rows into the
  // straight wall.
  for (int r = 0; r <= cap; ++r) {
    const float a = kPi * 0.5f * static_cast<float>(r) / static_cast<float>(cap);
    profile.emplace_back(radius * std::cos(a), half + radius * std::sin(a), std::cos(a), std::sin(a));
  }
  Turn(*m, profile, segments);
  return m;
}

MeshPtr ProceduralMesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  const float h = height * 0.5f;
  // Two rows make the side; the caps have their own rim vertices, which keeps the edges sharp.
  Turn(*m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
  Disc(*m, radius, h, true, segments);
  Disc(*m, radius, -h, false, segments);
  return m;
}

MeshPtr ProceduralMesh::Cone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cone";
  const float h = height * 0.5f;
  // The side runs along (-radius, height), so (1, radius / height) is perpendicular to it: radius
  // 0.5 and height 1 give (1, 0.5). The height is floored to avoid dividing by zero.
  const float slope = radius / std::max(height, 1e-4f);
  Turn(*m, {{radius, -h, 1, slope}, {0.0f, h, 1, slope}}, segments);
  Disc(*m, radius, -h, false, segments);
  return m;
}

MeshPtr ProceduralMesh::Lathe(const std::vector<glm::vec2>& profile, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Lathe";
  const std::size_t n = profile.size();
  // Fewer than two points span no surface, so the mesh comes back empty.
  if (n < 2) return m;
  std::vector<glm::vec4> rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The slope at a point is taken between its two neighbours, which smooths the shading across
    // it; the first and last points use themselves for the neighbour they lack.
    const glm::vec2 a = profile[i == 0 ? 0 : i - 1];
    const glm::vec2 b = profile[i + 1 < n ? i + 1 : n - 1];
    const glm::vec2 along = b - a;
    glm::vec2 normal(along.y, -along.x);  // outwards for a profile that rises
    if (glm::dot(normal, normal) > 0) normal = glm::normalize(normal);
    rows.emplace_back(profile[i].x, profile[i].y, normal.x, normal.y);
  }
  Turn(*m, rows, segments);
  return m;
}

}  // namespace lurk
