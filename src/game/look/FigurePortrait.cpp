#include "game/look/FigurePortrait.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "game/look/FigureParts.h"

namespace lurk {

namespace {

struct Piece {
  MeshPtr mesh;
  glm::vec4 colour{1.0f};
};

// Every part's mesh, made once.
const Piece& PartOf(const std::string& kind, const std::string& id) {
  static std::map<std::string, Piece> made;
  const std::string key = kind + "/" + id;
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  Piece p;
  if (kind == "body") {
    p.mesh = FigureParts::Body();
  } else if (kind == "face") {
    p.mesh = FigureParts::Face({1.0f, 0.45f, 0.3f, 1.0f});
  } else if (kind == "outfit") {
    p.mesh = FigureParts::Outfit(id, p.colour);
  } else if (kind == "hat") {
    p.mesh = FigureParts::Hat(id, p.colour);
  } else {
    p.mesh = FigureParts::Weapon(id, p.colour);
  }
  return made.emplace(key, std::move(p)).first->second;
}

glm::vec4 Unpack(std::uint32_t c) {
  return glm::vec4(static_cast<float>(c & 0xFF), static_cast<float>((c >> 8) & 0xFF),
                   static_cast<float>((c >> 16) & 0xFF), static_cast<float>((c >> 24) & 0xFF)) /
         255.0f;
}

std::uint32_t Rgba(glm::vec3 c) {
  const auto b = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | 0xFFu;
}

struct Raster {
  Texture& out;
  std::vector<float>& depth;
  glm::mat4 view;
  float scale;
  glm::vec2 centre;

  glm::vec3 Project(glm::vec3 p) const {
    const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.0f));
    return {centre.x + v.x * scale, centre.y - v.y * scale, v.z};
  }

  void Mesh(const lurk::Mesh& mesh, glm::vec4 tint) {
    const glm::vec3 light = glm::normalize(glm::vec3(0.4f, 0.7f, 0.6f));
    const glm::mat3 turn(view);
    const int w = out.width(), h = out.height();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
      const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
      const glm::vec3 pa = Project(a.position), pb = Project(b.position), pc = Project(c.position);
      const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
      if (std::fabs(area) < 1e-6f) continue;
      const glm::vec3 n = glm::normalize(turn * (a.normal + b.normal + c.normal));
      const float lit = 0.45f + 0.65f * std::max(0.0f, glm::dot(n, light)) + 0.12f * std::max(0.0f, n.z);
      const glm::vec3 colour = glm::vec3(Unpack(a.color) * tint) * lit;
      const std::uint32_t px = Rgba(colour);
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x}))));
      const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y}))));
      const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y}))));
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
          const float w0 = ((pb.x - fx) * (pc.y - fy) - (pb.y - fy) * (pc.x - fx)) / area;
          const float w1 = ((pc.x - fx) * (pa.y - fy) - (pc.y - fy) * (pa.x - fx)) / area;
          const float w2 = 1.0f - w0 - w1;
          if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;  // shared edges leave no cracks
          const float z = w0 * pa.z + w1 * pb.z + w2 * pc.z;
          float& d = depth[static_cast<std::size_t>(y * w + x)];
          if (z <= d) continue;
          d = z;
          out.SetPixel(x, y, px);
        }
      }
    }
  }
};

}  // namespace

void FigurePortrait::Draw(Texture& picture, const FigureDress& dress, float yawDegrees) {
  static std::vector<float> depth;
  const std::size_t n =
      static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
  if (depth.size() < n) depth.resize(n);
  std::fill(depth.begin(), depth.begin() + static_cast<std::ptrdiff_t>(n), -1e9f);
  std::fill(picture.pixels().begin(), picture.pixels().end(), std::uint8_t{0});
  // Seen a little from above, the figure (with its hat and lure) filling the picture's height.
  glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(12.0f), {1, 0, 0});
  view = glm::rotate(view, glm::radians(yawDegrees), {0, 1, 0});
  view = glm::translate(view, {0.0f, -0.64f, 0.0f});
  const float size = static_cast<float>(std::min(picture.width(), picture.height()));
  Raster r{picture, depth, view, size / 1.45f, {picture.width() * 0.5f, picture.height() * 0.5f}};
  r.Mesh(*PartOf("body", "").mesh, dress.body);
  r.Mesh(*PartOf("face", "").mesh, glm::vec4(1.0f));
  if (!dress.outfit.empty()) {
    const Piece& p = PartOf("outfit", dress.outfit);
    if (p.mesh) r.Mesh(*p.mesh, p.colour);
  }
  if (!dress.hat.empty()) {
    const Piece& p = PartOf("hat", dress.hat);
    if (p.mesh) r.Mesh(*p.mesh, p.colour);
  }
  if (!dress.weapon.empty()) {
    const Piece& p = PartOf("weapon", dress.weapon);
    if (p.mesh) r.Mesh(*p.mesh, p.colour);
  }
  picture.MarkChanged();
}

std::shared_ptr<Sprite> FigurePortrait::Picture(const FigureDress& dress, int size) {
  static std::map<std::string, std::shared_ptr<Sprite>> kept;
  const glm::vec4& c = dress.body;
  const std::string key = dress.outfit + "|" + dress.hat + "|" + dress.weapon + "|" + std::to_string(size) +
                          "|" + std::to_string(static_cast<int>(c.r * 255)) + "," +
                          std::to_string(static_cast<int>(c.g * 255)) + "," +
                          std::to_string(static_cast<int>(c.b * 255));
  auto it = kept.find(key);
  if (it != kept.end()) return it->second;
  auto texture = std::make_shared<Texture>(size, size);
  texture->name = "FigurePortrait";
  Draw(*texture, dress);
  auto sprite = Sprite::FromTexture(std::move(texture), "FigurePortrait");
  kept.emplace(key, sprite);
  return sprite;
}

}  // namespace lurk
