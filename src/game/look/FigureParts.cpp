#include "game/look/FigureParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/render/ProceduralMesh.h"
#include "engine/ui/UIDrawList.h"

namespace lurk {

namespace {

using S = FigureShape;
const glm::mat4 I(1.0f);
constexpr float kPi = 3.14159265f;

glm::mat4 At(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(I, p), scale);
}

glm::mat4 Turned(glm::vec3 p, float degrees, glm::vec3 axis, glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::scale(glm::rotate(glm::translate(I, p), glm::radians(degrees), axis), scale);
}

// A rod from a to b of radius r (a capsule when `round`).
glm::mat4 Between(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = b - a;
  const float len = glm::length(d);
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 dir = d / std::max(len, 1e-5f);
  glm::mat4 m = glm::translate(I, (a + b) * 0.5f);
  const glm::vec3 axis = glm::cross(up, dir);
  const float s = glm::length(axis);
  if (s > 1e-5f) m = glm::rotate(m, std::atan2(s, glm::dot(up, dir)), axis / s);
  return m;
}

void Rod(Mesh& m, glm::vec3 a, glm::vec3 b, float r, glm::vec4 c, std::uint32_t bone, bool round = true) {
  const float len = glm::length(b - a);
  if (round) {
    m.Append(*ProceduralMesh::Capsule(r, len + 2.0f * r, 6), Between(a, b), c, bone);
  } else {
    m.Append(*ProceduralMesh::Cylinder(r, len, 6), Between(a, b), c, bone);
  }
}

// The body's outline, bottom to top: a bell that flares into a lip at the hem, with straight
// sloping sides up to narrow shoulders; the wide head sits on it with no neck between.
const std::vector<glm::vec2>& LowerProfile() {
  static const std::vector<glm::vec2> p = {{0.0f, 0.13f},    {0.25f, 0.13f},     {0.305f, 0.145f},
                                           {0.315f, 0.175f}, {0.29f, 0.215f},    {0.272f, 0.29f},
                                           {0.258f, 0.38f},  {0.245f, S::kWaist}};
  return p;
}
const std::vector<glm::vec2>& UpperProfile() {
  static const std::vector<glm::vec2> p = {{0.245f, S::kWaist}, {0.232f, 0.54f}, {0.214f, 0.61f},
                                           {0.19f, 0.655f},     {0.12f, 0.69f},  {0.0f, 0.7f}};
  return p;
}

// A profile grown outwards by `by` (outfits worn over the body).
std::vector<glm::vec2> Grown(const std::vector<glm::vec2>& p, float by, float from, float to) {
  std::vector<glm::vec2> out;
  for (const glm::vec2& v : p) {
    if (v.y < from - 1e-4f || v.y > to + 1e-4f) continue;
    out.emplace_back(v.x > 0 ? v.x + by : 0.0f, v.y);
  }
  return out;
}

// Chunky dark boots under the hem: the steps read from far away.
void Boot(Mesh& m, float x, glm::vec4 c, std::uint32_t bone) {
  m.Append(*ProceduralMesh::Sphere(0.115f, 8, 5), At({x, 0.065f, 0.05f}, {1.0f, 0.6f, 1.45f}), c, bone);
  Rod(m, {x, 0.08f, 0.0f}, {x * 0.9f, 0.25f, 0.0f}, 0.06f, c, bone, false);
}

void Arm(Mesh& m, float side, glm::vec4 c, std::uint32_t bone) {
  const glm::vec3 shoulder(side * S::kShoulderX, S::kShoulderY, 0.0f);
  const glm::vec3 hand(side * 0.31f, 0.41f, 0.02f);
  Rod(m, shoulder, hand, 0.068f, c, bone);
}

// White mittens: the hands show what they do against any body colour.
void Glove(Mesh& m, float side, glm::vec4 c, std::uint32_t bone) {
  m.Append(*ProceduralMesh::Sphere(0.088f, 7, 5), At({side * 0.31f, 0.38f, 0.02f}, {1.0f, 1.05f, 1.0f}), c,
           bone);
}

// A flat fin growing from `root` towards the figure's `side` (+1 its left), swept back by `back`
// degrees and raised by `up`; flat across its height so the camera above sees its whole spread.
void Fin(Mesh& m, glm::vec3 root, float side, float length, float width, float back, float up, glm::vec4 c,
         std::uint32_t bone) {
  glm::mat4 t = glm::translate(I, root);
  t = glm::rotate(t, glm::radians(side * back), {0, 1, 0});
  t = glm::rotate(t, glm::radians(side * up), {0, 0, 1});
  t = glm::rotate(t, glm::radians(-side * 90.0f), {0, 0, 1});
  t = glm::translate(glm::scale(t, {0.35f, 1.0f, 1.0f}), {0, length * 0.5f, 0});
  m.Append(*ProceduralMesh::Cone(width, length, 6), t, c, bone);
}

void BodyInto(Mesh& m, glm::vec4 c) {
  m.Append(*ProceduralMesh::Lathe(LowerProfile(), 12), I, c, kBoneHips);
  m.Append(*ProceduralMesh::Lathe(UpperProfile(), 12), I, c, kBoneChest);
  // A wide, low head, broader than the shoulders, with a fin on each side: from above the figure
  // reads as a wide head with wings, not as two balls stacked.
  m.Append(*ProceduralMesh::Sphere(1.0f, 14, 8), At({0, S::kHeadCentreY, 0}, S::HeadRadii()), c, kBoneHead);
  for (float side : {-1.0f, 1.0f}) {
    Fin(m, {side * 0.2f, S::kHeadCentreY + 0.02f, -0.04f}, side, 0.24f, 0.1f, 30.0f, 22.0f, c, kBoneHead);
  }
  // A crest of spines down the back of the head, below where hats sit: seen from behind, the
  // follow camera's usual view, the head is not a plain ball.
  const glm::vec3 r = S::HeadRadii();
  for (int i = 0; i < 3; ++i) {
    const float a = glm::radians(62.0f + 30.0f * static_cast<float>(i));  // from the crown backwards
    const glm::vec3 out(0.0f, std::cos(a), -std::sin(a));
    const glm::vec3 at(0.0f, S::kHeadCentreY + r.y * out.y * 0.9f, r.z * out.z * 0.9f);
    const glm::vec3 tip =
        at + glm::normalize(out + glm::vec3(0, 0.6f, 0)) * (0.17f - 0.03f * static_cast<float>(i));
    m.Append(*ProceduralMesh::Cone(0.055f - 0.008f * static_cast<float>(i), glm::length(tip - at), 6),
             Between(at, tip), c, kBoneHead);
  }
  // A stubby tail at the back of the hem: the back reads as the back.
  m.Append(*ProceduralMesh::Cone(0.075f, 0.2f, 8), Between({0, 0.24f, -0.2f}, {0, 0.3f, -0.4f}), c,
           kBoneHips);
  Arm(m, 1.0f, c, kBoneArmL);
  Arm(m, -1.0f, c, kBoneArmR);
  Boot(m, S::kFootX, c, kBoneFootL);
  Boot(m, -S::kFootX, c, kBoneFootR);
}

void FaceInto(Mesh& m, glm::vec4 lure) {
  const glm::vec4 white(0.97f, 0.97f, 0.95f, 1.0f), pupil(0.06f, 0.06f, 0.09f, 1.0f);
  const glm::vec4 boot(0.16f, 0.16f, 0.2f, 1.0f), glove(0.96f, 0.96f, 0.94f, 1.0f);
  // Two big eyes bulging from the top of the head, where the camera above still sees them.
  for (float x : {-0.1f, 0.1f}) {
    m.Append(*ProceduralMesh::Sphere(0.085f, 8, 5), At({x, S::kEyeY, 0.16f}, {1.0f, 1.1f, 0.8f}), white,
             kBoneHead);
    m.Append(*ProceduralMesh::Sphere(0.042f, 6, 4),
             At({x * 0.96f, S::kEyeY + 0.005f, 0.218f}, {1.0f, 1.2f, 0.6f}), pupil, kBoneHead);
  }
  // A wide dark mouth with two small fangs: a lurker, not a toy.
  m.Append(*ProceduralMesh::Sphere(1.0f, 8, 4), At({0, 0.775f, 0.2f}, {0.1f, 0.026f, 0.04f}), pupil,
           kBoneHead);
  for (float x : {-0.045f, 0.045f}) {
    m.Append(*ProceduralMesh::Cone(0.016f, 0.04f, 5), Turned({x, 0.765f, 0.224f}, 180.0f, {1, 0, 0}), white,
             kBoneHead);
  }
  Boot(m, S::kFootX, boot, kBoneFootL);
  Boot(m, -S::kFootX, boot, kBoneFootR);
  Glove(m, 1.0f, glove, kBoneArmL);
  Glove(m, -1.0f, glove, kBoneArmR);
  // The lure: a stalk rising from the crown and arching forward, a glowing bulb hanging at its end
  // in front of the face, so the way a figure faces shows from any side.
  const glm::vec4 stalk(0.2f, 0.2f, 0.24f, 1.0f);
  const float crown = S::kHeadCentreY + S::HeadRadii().y;
  Rod(m, {0, crown - 0.02f, 0.02f}, {0, crown + 0.13f, 0.08f}, 0.02f, stalk, kBoneHead, false);
  Rod(m, {0, crown + 0.13f, 0.08f}, {0, crown + 0.12f, 0.26f}, 0.02f, stalk, kBoneHead, false);
  m.Append(*ProceduralMesh::Sphere(0.08f, 7, 4), At({0, crown + 0.08f, 0.3f}), lure, kBoneHead);
  // The faces a blade leaves, folded away until the halves part.
  const glm::vec4 cut(0.62f, 0.06f, 0.1f, 1.0f);
  m.Append(*ProceduralMesh::Cylinder(0.232f, 0.01f, 8), At({0, S::kWaist - 0.006f, 0}), cut, kBoneCutLower);
  m.Append(*ProceduralMesh::Cylinder(0.232f, 0.01f, 8), At({0, S::kWaist + 0.006f, 0}), cut, kBoneCutUpper);
}

MeshPtr Named(const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  return m;
}

}  // namespace

MeshPtr FigureParts::Body(glm::vec4 tint) {
  MeshPtr m = Named("FigureBody");
  BodyInto(*m, tint);
  return m;
}

MeshPtr FigureParts::Face(glm::vec4 lure) {
  MeshPtr m = Named("FigureFace");
  FaceInto(*m, lure);
  return m;
}

MeshPtr FigureParts::Crew(glm::vec4 body, glm::vec4 lure) {
  MeshPtr m = Named("CrewFigure");
  BodyInto(*m, body);
  FaceInto(*m, lure);
  return m;
}

// Outfits: a belt, overalls, a lab coat, a cape, a ninja's wrap and a royal collar and cape.
MeshPtr FigureParts::Outfit(const std::string& id, glm::vec4& colour) {
  MeshPtr m = Named("Outfit");
  colour = glm::vec4(1.0f);
  auto lower = [&](float by, float from, float to, glm::vec4 c) {
    m->Append(*ProceduralMesh::Lathe(Grown(LowerProfile(), by, from, to), 12), I, c, kBoneHips);
  };
  auto upper = [&](float by, float from, float to, glm::vec4 c) {
    m->Append(*ProceduralMesh::Lathe(Grown(UpperProfile(), by, from, to), 12), I, c, kBoneChest);
  };
  if (id == "suit_basic") {
    const glm::vec4 belt(0.2f, 0.2f, 0.24f, 1), buckle(0.95f, 0.8f, 0.3f, 1);
    m->Append(*ProceduralMesh::Cylinder(0.283f, 0.06f, 22), At({0, 0.42f, 0}), belt, kBoneHips);
    m->Append(*ProceduralMesh::Box({0.09f, 0.07f, 0.03f}), At({0, 0.42f, 0.28f}), buckle, kBoneHips);
  } else if (id == "suit_overall") {
    const glm::vec4 denim(0.2f, 0.36f, 0.72f, 1);
    lower(0.03f, 0.215f, S::kWaist, denim);
    for (float x : {-0.13f, 0.13f}) {
      m->Append(*ProceduralMesh::Box({0.06f, 0.2f, 0.04f}), Turned({x, 0.56f, 0.23f}, -16.0f, {1, 0, 0}),
                denim, kBoneChest);
      m->Append(*ProceduralMesh::Sphere(0.025f, 8, 6), At({x, 0.62f, 0.225f}), {0.95f, 0.8f, 0.3f, 1},
                kBoneChest);
    }
  } else if (id == "suit_labcoat") {
    const glm::vec4 coat(0.95f, 0.96f, 0.98f, 1);
    lower(0.03f, 0.175f, S::kWaist, coat);
    upper(0.03f, S::kWaist, 0.61f, coat);
    m->Append(*ProceduralMesh::Box({0.07f, 0.05f, 0.02f}), At({0.12f, 0.56f, 0.262f}), {0.3f, 0.5f, 0.9f, 1},
              kBoneChest);
  } else if (id == "suit_cloak") {
    const glm::vec4 cloak(0.42f, 0.1f, 0.16f, 1);
    m->Append(*ProceduralMesh::Cone(0.33f, 0.6f, 20), At({0, 0.4f, -0.08f}, {1.0f, 1.0f, 0.75f}), cloak,
              kBoneChest);
    m->Append(*ProceduralMesh::Cylinder(0.2f, 0.05f, 20), At({0, 0.69f, 0}), cloak, kBoneChest);
  } else if (id == "suit_ninja") {
    const glm::vec4 black(0.08f, 0.08f, 0.1f, 1);
    m->Append(*ProceduralMesh::Cylinder(0.262f, 0.1f, 22), At({0, 0.79f, 0}, {1.0f, 1.0f, 0.95f}), black,
              kBoneHead);
    m->Append(*ProceduralMesh::Cylinder(0.286f, 0.07f, 22), At({0, 0.4f, 0}), {0.75f, 0.1f, 0.12f, 1},
              kBoneHips);
  } else if (id == "suit_royal") {
    const glm::vec4 gold(0.95f, 0.78f, 0.2f, 1), velvet(0.55f, 0.08f, 0.2f, 1);
    m->Append(*ProceduralMesh::Cylinder(0.2f, 0.06f, 20), At({0, 0.685f, 0}), gold, kBoneChest);
    m->Append(*ProceduralMesh::Cone(0.32f, 0.5f, 20), At({0, 0.42f, -0.1f}, {1.0f, 1.0f, 0.7f}), velvet,
              kBoneChest);
  } else {
    m->Append(*ProceduralMesh::Cylinder(0.283f, 0.06f, 22), At({0, 0.42f, 0}), {0.5f, 0.5f, 0.5f, 1},
              kBoneHips);
  }
  return m;
}

// Hats sit on the crown of the head, behind the lure's stalk.
MeshPtr FigureParts::Hat(const std::string& id, glm::vec4& colour) {
  colour = glm::vec4(1.0f);
  if (id == "none") return nullptr;
  MeshPtr m = Named("Hat");
  const float top = S::kHeadCentreY + S::kHeadRadius * 0.94f;  // the crown
  const glm::vec3 crown(0, top, -0.02f);
  // Made for a rounder head: widened about the crown to sit on the broad one.
  const glm::mat4 fit =
      glm::translate(I, {0, top, 0}) * glm::scale(I, {1.15f, 1.0f, 1.12f}) * glm::translate(I, {0, -top, 0});
  auto add = [&](const MeshPtr& shape, const glm::mat4& t, glm::vec4 c) {
    m->Append(*shape, fit * t, c, kBoneHead);
  };
  if (id == "beanie") {
    const glm::vec4 red(0.85f, 0.3f, 0.25f, 1);
    add(ProceduralMesh::Sphere(0.215f, 18, 10), At(crown + glm::vec3(0, -0.06f, 0), {1.1f, 0.7f, 1.05f}),
        red);
    add(ProceduralMesh::Sphere(0.05f, 10, 6), At(crown + glm::vec3(0, 0.09f, 0)), {0.95f, 0.95f, 0.9f, 1});
  } else if (id == "bow") {
    // A big bow on one side of the crown, beside the lure's stalk.
    const glm::vec4 pink(0.95f, 0.4f, 0.65f, 1);
    const glm::vec3 at = crown + glm::vec3(0.13f, 0.04f, 0.08f);
    for (float s : {-1.0f, 1.0f}) {
      add(ProceduralMesh::Cone(0.11f, 0.16f, 10),
          Turned(at + glm::vec3(s * 0.09f, 0, 0), s * 90.0f, {0, 0, 1}), pink);
    }
    add(ProceduralMesh::Sphere(0.045f, 8, 6), At(at), pink);
  } else if (id == "cap") {
    const glm::vec4 blue(0.2f, 0.45f, 0.9f, 1);
    add(ProceduralMesh::Sphere(0.22f, 18, 10), At(crown + glm::vec3(0, -0.07f, 0), {1.08f, 0.62f, 1.05f}),
        blue);
    add(ProceduralMesh::Cylinder(0.13f, 0.02f, 16), At(crown + glm::vec3(0, -0.06f, 0.2f), {1.2f, 1, 0.9f}),
        blue);
  } else if (id == "cowboy") {
    const glm::vec4 brown(0.55f, 0.35f, 0.18f, 1);
    add(ProceduralMesh::Cylinder(0.32f, 0.025f, 22), At(crown + glm::vec3(0, -0.03f, 0)), brown);
    add(ProceduralMesh::Cylinder(0.15f, 0.16f, 16), At(crown + glm::vec3(0, 0.05f, 0)), brown);
  } else if (id == "crown") {
    const glm::vec4 gold(1.0f, 0.82f, 0.15f, 1);
    add(ProceduralMesh::Cylinder(0.13f, 0.08f, 16), At(crown + glm::vec3(0, 0.02f, 0)), gold);
    for (int i = 0; i < 5; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
      add(ProceduralMesh::Cone(0.035f, 0.09f, 6),
          At(crown + glm::vec3(0.12f * std::sin(a), 0.1f, 0.12f * std::cos(a))), gold);
    }
  } else if (id == "flower") {
    const glm::vec4 petal(1.0f, 0.9f, 0.3f, 1);
    // A big daisy tucked at the side of the crown, facing forward.
    const glm::vec3 at = crown + glm::vec3(0.13f, 0.01f, 0.12f);
    for (int i = 0; i < 6; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / 6.0f;
      add(ProceduralMesh::Sphere(0.05f, 8, 6),
          At(at + glm::vec3(0.075f * std::sin(a), 0.075f * std::cos(a), 0)), petal);
    }
    add(ProceduralMesh::Sphere(0.045f, 8, 6), At(at + glm::vec3(0, 0, 0.02f)), {0.9f, 0.45f, 0.1f, 1});
  } else if (id == "goggles") {
    // The strap round the head at the eyes, a lens over each big eye.
    const glm::vec4 strap(0.2f, 0.2f, 0.22f, 1), lens(0.3f, 0.9f, 0.6f, 1);
    m->Append(*ProceduralMesh::Cylinder(0.235f, 0.045f, 22), At({0, S::kEyeY, 0}, {1.0f, 1.0f, 0.94f}), strap,
              kBoneHead);
    for (float x : {-0.1f, 0.1f}) {
      m->Append(*ProceduralMesh::Cylinder(0.065f, 0.05f, 12), Turned({x, S::kEyeY, 0.225f}, 90.0f, {1, 0, 0}),
                lens, kBoneHead);
    }
  } else if (id == "hardhat") {
    const glm::vec4 yellow(1.0f, 0.8f, 0.1f, 1);
    add(ProceduralMesh::Sphere(0.225f, 18, 10), At(crown + glm::vec3(0, -0.04f, 0), {1.08f, 0.72f, 1.08f}),
        yellow);
    add(ProceduralMesh::Cylinder(0.27f, 0.02f, 22), At(crown + glm::vec3(0, -0.055f, 0.02f)), yellow);
  } else if (id == "headband") {
    const glm::vec4 red(0.9f, 0.15f, 0.15f, 1);
    m->Append(*ProceduralMesh::Cylinder(0.265f, 0.065f, 22),
              At({0, S::kHeadCentreY + 0.025f, 0}, {1.0f, 1.0f, 0.94f}), red, kBoneHead);
    m->Append(*ProceduralMesh::Box({0.03f, 0.14f, 0.02f}), Turned({0.06f, 0.82f, -0.25f}, 20.0f, {0, 0, 1}),
              red, kBoneHead);
  } else if (id == "wizard") {
    const glm::vec4 purple(0.35f, 0.2f, 0.75f, 1);
    add(ProceduralMesh::Cylinder(0.27f, 0.02f, 22), At(crown + glm::vec3(0, -0.04f, 0)), purple);
    add(ProceduralMesh::Cone(0.16f, 0.4f, 16), Turned(crown + glm::vec3(0, 0.16f, -0.03f), -10.0f, {1, 0, 0}),
        purple);
  } else {
    add(ProceduralMesh::Sphere(0.1f, 12, 6), At(crown), {0.6f, 0.6f, 0.6f, 1});
  }
  return m;
}

// Weapons in the right hand, pointing forward; drawn large enough to read at a glance on a phone.
MeshPtr FigureParts::Weapon(const std::string& id, glm::vec4& colour) {
  colour = glm::vec4(1.0f);
  MeshPtr m = Named("Weapon");
  const glm::vec4 steel(0.82f, 0.85f, 0.9f, 1), grip(0.22f, 0.15f, 0.12f, 1), dark(0.18f, 0.2f, 0.22f, 1);
  const glm::mat4 hand = glm::scale(glm::translate(I, S::HandR() + glm::vec3(0, -0.02f, 0)), glm::vec3(1.3f));
  auto add = [&](const MeshPtr& shape, const glm::mat4& t, glm::vec4 c) {
    m->Append(*shape, hand * t, c, kBoneHand);
  };
  if (id == "hands") {
    // A balled mitten with its thumb over the front and a cuff.
    const glm::vec4 mitten(0.96f, 0.96f, 0.94f, 1), cuff(0.78f, 0.78f, 0.8f, 1);
    add(ProceduralMesh::Sphere(0.07f, 8, 5), At({0, 0, 0.01f}, {0.95f, 0.9f, 1.1f}), mitten);
    add(ProceduralMesh::Sphere(0.03f, 6, 4), At({0.05f, 0.015f, 0.05f}, {1.0f, 0.8f, 1.3f}), mitten);
    add(ProceduralMesh::Cylinder(0.055f, 0.04f, 10), Turned({0, 0, -0.07f}, 90.0f, {1, 0, 0}), cuff);
  } else if (id == "knife") {
    // A wrapped handle, a small guard and a broad blade that narrows to its point.
    add(ProceduralMesh::Cylinder(0.024f, 0.11f, 8), Turned({0, 0, 0}, 90.0f, {1, 0, 0}), grip);
    add(ProceduralMesh::Box({0.03f, 0.085f, 0.02f}), glm::translate(I, {0, 0.005f, 0.06f}), dark);
    add(ProceduralMesh::Box({0.016f, 0.062f, 0.15f}), glm::translate(I, {0, 0.008f, 0.145f}), steel);
    add(ProceduralMesh::Cone(0.031f, 0.09f, 4),
        Turned({0, 0.008f, 0.265f}, 90.0f, {1, 0, 0}, {0.26f, 1.0f, 1.0f}), steel);
  } else if (id == "katana") {
    // A long dark grip, a round gold guard, a long blade with an angled point.
    add(ProceduralMesh::Cylinder(0.022f, 0.2f, 8), Turned({0, 0, 0.01f}, 90.0f, {1, 0, 0}), dark);
    add(ProceduralMesh::Cylinder(0.055f, 0.02f, 12), Turned({0, 0, 0.115f}, 90.0f, {1, 0, 0}),
        {0.9f, 0.72f, 0.2f, 1});
    add(ProceduralMesh::Box({0.016f, 0.06f, 0.62f}), glm::translate(I, {0, 0, 0.435f}), steel);
    add(ProceduralMesh::Cone(0.03f, 0.12f, 4), Turned({0, 0, 0.805f}, 90.0f, {1, 0, 0}, {0.27f, 1.0f, 1.0f}),
        steel);
  } else if (id == "pistol") {
    // A slide over the barrel, a grip leaning back, a trigger guard and a bright sight.
    add(ProceduralMesh::Box({0.05f, 0.13f, 0.065f}), Turned({0, -0.04f, -0.01f}, -14.0f, {1, 0, 0}), grip);
    add(ProceduralMesh::Box({0.058f, 0.07f, 0.24f}), glm::translate(I, {0, 0.045f, 0.075f}), dark);
    add(ProceduralMesh::Box({0.02f, 0.045f, 0.07f}), glm::translate(I, {0, -0.015f, 0.065f}), dark);
    add(ProceduralMesh::Cylinder(0.02f, 0.03f, 8), Turned({0, 0.045f, 0.2f}, 90.0f, {1, 0, 0}),
        {0.08f, 0.08f, 0.1f, 1});
    add(ProceduralMesh::Box({0.015f, 0.02f, 0.02f}), glm::translate(I, {0, 0.088f, 0.17f}),
        {0.95f, 0.5f, 0.15f, 1});
  } else if (id == "bazooka") {
    // An olive tube with a flared back, a dark mouth, a warning band, a sight and a grip.
    const glm::vec4 olive(0.3f, 0.42f, 0.22f, 1);
    add(ProceduralMesh::Cylinder(0.075f, 0.75f, 14), Turned({0, 0.12f, 0.08f}, 90.0f, {1, 0, 0}), olive);
    add(ProceduralMesh::Cylinder(0.095f, 0.07f, 14), Turned({0, 0.12f, 0.45f}, 90.0f, {1, 0, 0}), dark);
    add(ProceduralMesh::Cone(0.1f, 0.12f, 14), Turned({0, 0.12f, -0.3f}, -90.0f, {1, 0, 0}), dark);
    add(ProceduralMesh::Cylinder(0.079f, 0.05f, 14), Turned({0, 0.12f, 0.3f}, 90.0f, {1, 0, 0}),
        {0.95f, 0.75f, 0.15f, 1});
    add(ProceduralMesh::Box({0.03f, 0.06f, 0.1f}), glm::translate(I, {0, 0.215f, 0.12f}), dark);
    add(ProceduralMesh::Box({0.04f, 0.1f, 0.05f}), glm::translate(I, {0, 0.03f, 0.02f}), dark);
  } else {
    add(ProceduralMesh::Box({0.07f, 0.07f, 0.18f}), I, steel);
  }
  return m;
}

const std::vector<std::string>& FigureParts::OutfitIds() {
  static const std::vector<std::string> ids = {"suit_basic", "suit_cloak",   "suit_labcoat",
                                               "suit_ninja", "suit_overall", "suit_royal"};
  return ids;
}

const std::vector<std::string>& FigureParts::HatIds() {
  static const std::vector<std::string> ids = {"none",   "beanie",  "bow",     "cap",      "cowboy", "crown",
                                               "flower", "goggles", "hardhat", "headband", "wizard"};
  return ids;
}

const std::vector<std::string>& FigureParts::WeaponIds() {
  static const std::vector<std::string> ids = {"hands", "knife", "katana", "pistol", "bazooka"};
  return ids;
}

MeshPtr FigureParts::Ring(float inner, float outer, int segments) {
  MeshPtr m = Named("Ring");
  const glm::vec3 up(0, 1, 0);
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const glm::vec3 dir(std::sin(a), 0, std::cos(a));
    m->vertices.push_back({dir * inner, up, {0, 0}, 0xFFFFFFFFu});
    m->vertices.push_back({dir * outer, up, {1, 0}, 0xFFFFFFFFu});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    const std::uint32_t i = s * 2;
    m->indices.insert(m->indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
  }
  return m;
}

MeshPtr FigureParts::Splat(float radius, int lobes, unsigned seed, glm::vec4 colour) {
  MeshPtr m = Named("Splat");
  const glm::vec3 up(0, 1, 0);
  const std::uint32_t c = PackColor(colour);
  m->vertices.push_back({{0, 0, 0}, up, {0.5f, 0.5f}, c});
  constexpr int kSteps = 48;
  unsigned state = seed * 2654435761u + 1u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
  };
  std::vector<float> bumps(static_cast<std::size_t>(std::max(1, lobes)));
  for (float& b : bumps) b = 0.7f + 0.5f * next();
  for (int s = 0; s <= kSteps; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s % kSteps) / kSteps;
    const float f = a / (2.0f * kPi) * static_cast<float>(bumps.size());
    const auto i0 = static_cast<std::size_t>(f) % bumps.size();
    const std::size_t i1 = (i0 + 1) % bumps.size();
    const float t = f - std::floor(f);
    const float w = 0.5f - 0.5f * std::cos(t * kPi);
    const float r = radius * (bumps[i0] * (1 - w) + bumps[i1] * w);
    m->vertices.push_back({{r * std::sin(a), 0, r * std::cos(a)}, up, {0.5f, 0.5f}, c});
  }
  for (std::uint32_t s = 1; s <= static_cast<std::uint32_t>(kSteps); ++s)
    m->indices.insert(m->indices.end(), {0u, s, s + 1});
  return m;
}

}  // namespace lurk
