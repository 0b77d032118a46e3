/*
 * Renders the character and its weapons into pixel buffers with a small software rasteriser. Draw
 * and DrawWeapon both clear the colour and depth, choose a view, fetch meshes from a cache and
 * rasterise them against one depth buffer. They then run Outline, which needs the finished
 * silhouette, and mark the texture changed. Picture and WeaponPicture wrap those painters in
 * callbacks and keep the resulting sprites under a text key. The caches and Draw's depth buffer
 * are function statics, so they are shared by all calls and last for the whole run.
 */
#include "game/look/FigurePortrait.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "game/look/FigureParts.h"

namespace lurk {

namespace {

// `mesh` may be null (the hat "none"), so callers test it before drawing. `colour` stays white for
// body, stand and face, which never set it.
struct Piece {
  MeshPtr mesh;
  glm::vec4 colour{1.0f};
};

// Every part's mesh, made once.
const Piece& PartOf(const std::string& kind, const std::string& id) {
  // Map nodes do not move on insertion, so a returned reference stays valid while later parts are
  // added.
  static std::map<std::string, Piece> made;
  const std::string key = kind + "/" + id;
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  Piece p;
  if (kind == "body") {
    p.mesh = FigureParts::Body();
  } else if (kind == "stand") {
    p.mesh = FigureParts::Splat(0.5f, 1, 1, {0.1f, 0.08f, 0.16f, 1.0f});
    // The ring is lifted 0.004 above the disc so that, seen from above, it wins the depth test
    // instead of tying with the disc and losing.
    p.mesh->Append(*FigureParts::Ring(0.42f, 0.5f), glm::translate(glm::mat4(1.0f), {0, 0.004f, 0}),
                   {1.0f, 0.8f, 0.25f, 1.0f}, 0);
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

// Red sits in the lowest byte here but in the highest in Rgba: opaque green is 0xFF00FF00 when
// read by this function and 0x00FF00FF when packed by that one. A vertex colour therefore cannot
// go straight to SetPixel.
glm::vec4 Unpack(std::uint32_t c) {
  return glm::vec4(static_cast<float>(c & 0xFF), static_cast<float>((c >> 8) & 0xFF),
                   static_cast<float>((c >> 16) & 0xFF), static_cast<float>((c >> 24) & 0xFF)) /
         255.0f;
}

// Alpha is fixed at 255, the value Outline takes as figure. The clamp matters because Shade can
// exceed 1.
std::uint32_t Rgba(glm::vec3 c) {
  const auto b = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | 0xFFu;
}

// Both vectors are in view space and `light` must have unit length. A surface turned away keeps
// 0.45, one facing the viewer gets about 0.96, and one facing the light about 1.17. A zero normal
// counts as facing the viewer.
float Shade(glm::vec3 normal, glm::vec3 light) {
  const float len = glm::length(normal);
  const glm::vec3 n = len > 1e-6f ? normal / len : glm::vec3(0, 0, 1);
  return 0.45f + 0.65f * std::max(0.0f, glm::dot(n, light)) + 0.12f * std::max(0.0f, n.z);
}

// A dark line round the figure, `width` pixels wide, drawn in the transparent pixels that touch it:
// the figure stands out on any card and reads as a drawn character.
void Outline(Texture& picture, int width) {
  const int w = picture.width(), h = picture.height();
  std::vector<std::uint8_t>& px = picture.pixels();
  const auto alpha = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return px[static_cast<std::size_t>(y * w + x) * 4 + 3];
  };
  for (int pass = 0; pass < width; ++pass) {
    const int solid = 255 - pass;  // pixels set by this pass are one below it, so they do not spread
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (alpha(x, y) != 0) continue;
        if (alpha(x - 1, y) >= solid || alpha(x + 1, y) >= solid || alpha(x, y - 1) >= solid ||
            alpha(x, y + 1) >= solid) {
          std::uint8_t* p = &px[static_cast<std::size_t>(y * w + x) * 4];
          p[0] = 18;
          p[1] = 14;
          p[2] = 26;
          // The next pass lowers its threshold to this value, so the line grows one pixel outwards
          // per pass: with width 2 the alphas are 254 beside the figure and 253 beyond.
          p[3] = static_cast<std::uint8_t>(solid - 1);
        }
      }
    }
  }
}

// An orthographic rasteriser over borrowed buffers. `depth` needs at least width times height
// entries, cleared to a very low value, because a larger view z is nearer.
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
    // Turning normals with the view's upper 3x3 is right only while the view holds rotation and
    // translation alone, which is why `scale` is kept separately.
    const glm::mat3 turn(view);
    const int w = out.width(), h = out.height();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
      const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
      const glm::vec3 pa = Project(a.position), pb = Project(b.position), pc = Project(c.position);
      // Twice the signed area. Both windings are drawn, since dividing the weights by the same
      // sign makes them positive inside either way; edge-on triangles are skipped to avoid
      // dividing by zero.
      const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
      if (std::fabs(area) < 1e-6f) continue;
      // Lit at each corner and blended across the face: round parts look round, not cut into facets.
      const glm::vec4 tone = Unpack(a.color) * tint;
      const glm::vec3 ca = Shade(turn * a.normal, light) * glm::vec3(tone);
      const glm::vec3 cb = Shade(turn * b.normal, light) * glm::vec3(Unpack(b.color) * tint);
      const glm::vec3 cc = Shade(turn * c.normal, light) * glm::vec3(Unpack(c.color) * tint);
      // The box is clipped to the picture, so parts beyond the edge are cut off, and a triangle
      // wholly outside gives an empty loop.
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x}))));
      const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y}))));
      const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y}))));
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
          // Each weight is the share of the area opposite its corner. For corners (0,0), (4,0),
          // (0,4) the area is 16, and pixel (1,1), sampled at (1.5,1.5), gets 0.25, 0.375 and
          // 0.375.
          const float w0 = ((pb.x - fx) * (pc.y - fy) - (pb.y - fy) * (pc.x - fx)) / area;
          const float w1 = ((pc.x - fx) * (pa.y - fy) - (pc.y - fy) * (pa.x - fx)) / area;
          const float w2 = 1.0f - w0 - w1;
          if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;  // shared edges leave no cracks
          const float z = w0 * pa.z + w1 * pb.z + w2 * pc.z;
          float& d = depth[static_cast<std::size_t>(y * w + x)];
          // On equal depth the part drawn first stays.
          if (z <= d) continue;
          d = z;
          const std::uint32_t px = Rgba(ca * w0 + cb * w1 + cc * w2);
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
  // The buffer only grows, so redrawing at the same size allocates nothing; just the first `n`
  // entries belong to this picture.
  if (depth.size() < n) depth.resize(n);
  std::fill(depth.begin(), depth.begin() + static_cast<std::ptrdiff_t>(n), -1e9f);
  std::fill(picture.pixels().begin(), picture.pixels().end(), std::uint8_t{0});
  // Seen a little from above, the figure (with its hat and lure) filling the picture's height.
  glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(12.0f), {1, 0, 0});
  view = glm::rotate(view, glm::radians(yawDegrees), {0, 1, 0});
  // The last transform added acts first: points drop by 0.64, then turn, then tilt, so height 0.64
  // lands at the picture's centre. At 256 pixels the scale is about 177 per unit, which puts the
  // feet near row 238.
  view = glm::translate(view, {0.0f, -0.64f, 0.0f});
  const float size = static_cast<float>(std::min(picture.width(), picture.height()));
  Raster r{picture, depth, view, size / 1.45f, {picture.width() * 0.5f, picture.height() * 0.5f}};
  if (dress.stand) r.Mesh(*PartOf("stand", "").mesh, glm::vec4(1.0f));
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
  Outline(picture, std::max(1, std::min(picture.width(), picture.height()) / 110));
  picture.MarkChanged();
}

void FigurePortrait::DrawWeapon(Texture& picture, const std::string& weapon) {
  std::vector<float> depth(
      static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()), -1e9f);
  std::fill(picture.pixels().begin(), picture.pixels().end(), std::uint8_t{0});
  const Piece& p = PartOf("weapon", weapon);
  // Without vertices the bounds below would keep their huge starting values, so the picture is
  // left transparent.
  if (p.mesh && !p.mesh->vertices.empty()) {
    // From the figure's left, tilted towards the viewer, the weapon's forward (+z) pointing up and
    // to the right across the picture's diagonal, where long blades and tubes have the most room.
    glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(weapon == "hands" ? 0.0f : 38.0f), {0, 0, 1});
    view = glm::rotate(view, glm::radians(24.0f), {1, 0, 0});
    view = glm::rotate(view, glm::radians(78.0f), {0, 1, 0});
    // Bounds are taken after the turn, because the fit depends on the extent seen on screen.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : p.mesh->vertices) {
      const glm::vec3 at = glm::vec3(view * glm::vec4(v.position, 1.0f));
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
    }
    const glm::vec3 mid = (lo + hi) * 0.5f;
    const float span = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
    // The longer side fills 90% of the picture, but the scale is capped for spans under about
    // 0.34. At size 192 the cap is 512 pixels per unit, so a span of 0.2 covers 102 pixels, not
    // 173.
    const float size = static_cast<float>(std::min(picture.width(), picture.height()));
    // A bare fist is not blown up to fill the whole card.
    const float scale = std::min(size * 0.9f / span, size * 0.8f / 0.3f);
    // The shift is multiplied on the left because `mid` was measured in the turned space; z needs
    // no centring, as depths are only compared.
    view = glm::translate(glm::mat4(1.0f), -glm::vec3(mid.x, mid.y, 0.0f)) * view;
    Raster r{picture, depth, view, scale, {picture.width() * 0.5f, picture.height() * 0.5f}};
    r.Mesh(*p.mesh, p.colour);
  }
  Outline(picture, std::max(1, std::min(picture.width(), picture.height()) / 110));
  picture.MarkChanged();
}

// The callback captures the name by value, since it can run after this call has returned.
std::shared_ptr<Sprite> FigurePortrait::WeaponPicture(const std::string& weapon, int size) {
  static std::map<std::string, std::shared_ptr<Sprite>> kept;
  const std::string key = weapon + "|" + std::to_string(size);
  auto it = kept.find(key);
  if (it != kept.end()) return it->second;
  // Drawn when a screen first shows it, like the figure's pictures.
  auto texture = Texture::Painted(size, size, [weapon](Texture& picture) { DrawWeapon(picture, weapon); });
  texture->name = "WeaponPortrait";
  auto sprite = Sprite::FromTexture(std::move(texture), "WeaponPortrait");
  kept.emplace(key, sprite);
  return sprite;
}

std::shared_ptr<Sprite> FigurePortrait::Picture(const FigureDress& dress, int size) {
  static std::map<std::string, std::shared_ptr<Sprite>> kept;
  const glm::vec4& c = dress.body;
  // Colour channels are cut to whole steps of 255, so the default dress at 256 gives
  // "suit_basic|none||256|198,40,61" and nearly equal colours share a picture. Alpha is left out
  // because the rasteriser ignores it, and yaw because Draw runs here with its default. Any new
  // field that changes the drawing must join the key.
  const std::string key =
      dress.outfit + "|" + dress.hat + "|" + dress.weapon + (dress.stand ? "|stand|" : "|") +
      std::to_string(size) + "|" + std::to_string(static_cast<int>(c.r * 255)) + "," +
      std::to_string(static_cast<int>(c.g * 255)) + "," + std::to_string(static_cast<int>(c.b * 255));
  auto it = kept.find(key);
  if (it != kept.end()) return it->second;
  // Drawn when a screen first shows it: the shop's cards and the offer are built at launch.
  auto texture = Texture::Painted(size, size, [dress](Texture& picture) { Draw(picture, dress); });
  texture->name = "FigurePortrait";
  auto sprite = Sprite::FromTexture(std::move(texture), "FigurePortrait");
  kept.emplace(key, sprite);
  return sprite;
}

}  // namespace lurk
