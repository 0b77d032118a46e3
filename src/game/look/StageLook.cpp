#include "game/look/StageLook.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavMeshSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/StageConfig.h"
#include "game/gameplay/StageProps.h"
#include "game/look/FadingParts.h"
#include "game/look/WorkMarkDecals.h"

namespace lurk {

namespace {

MeshRenderer* Add(GameObject& go, MeshPtr mesh, glm::vec4 color, bool unlit = false) {
  auto mat = Material::Make(color, go.name);
  mat->unlit = unlit;
  return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
}

glm::vec4 Shade(glm::vec4 c, float f) { return {glm::min(glm::vec3(c) * f, glm::vec3(1.0f)), c.a}; }

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

// Pieces of one mesh, each in its own colour, so a whole wall or prop is one draw.
void Piece(Mesh& m, glm::vec3 size, glm::vec3 at, glm::vec4 color) {
  m.Append(*ProceduralMesh::Box(size), At(at), color);
}

// A wall: the dark block, a band of trim along its top (the outline of the rooms from above) and a
// thinner one at its foot.
MeshPtr WallMesh(glm::vec3 size, const StagePalette& p) {
  auto m = std::make_shared<Mesh>();
  m->name = "Wall";
  Piece(*m, size, glm::vec3(0.0f), p.wall);
  const float h = size.y * 0.5f;
  // (Its top stands a hair above the wall's, so the two never fight for the same pixels.)
  Piece(*m, {size.x + 0.08f, 0.16f, size.z + 0.08f}, {0, h - 0.07f, 0}, p.trim);
  Piece(*m, {size.x + 0.06f, 0.14f, size.z + 0.06f}, {0, -h + 0.07f, 0}, Shade(p.trim, 0.7f));
  return m;
}

// A floor slab with a checker of tiles about 2 m across on its top.
MeshPtr FloorMesh(glm::vec3 size, const StagePalette& p) {
  auto m = std::make_shared<Mesh>();
  m->name = "Floor";
  const int nx = std::max(1, static_cast<int>(std::round(size.x / 2.0f)));
  const int nz = std::max(1, static_cast<int>(std::round(size.z / 2.0f)));
  const glm::vec2 tile(size.x / static_cast<float>(nx), size.z / static_cast<float>(nz));
  const MeshPtr quad = ProceduralMesh::Plane(tile - glm::vec2(0.06f));
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < nz; ++k) {
      const glm::vec3 at(-size.x * 0.5f + (static_cast<float>(i) + 0.5f) * tile.x, size.y * 0.5f + 0.004f,
                         -size.z * 0.5f + (static_cast<float>(k) + 0.5f) * tile.y);
      m->Append(*quad, At(at), (i + k) % 2 == 0 ? p.floor : p.floorAlt);
    }
  }
  // The slab after its tiles: only the grout between them is shaded twice, not the whole floor.
  Piece(*m, size, glm::vec3(0.0f), p.floor);
  return m;
}

// A block from the stage's obstacles: its body with a trim cap.
MeshPtr BlockMesh(glm::vec3 size, const StagePalette& p) {
  auto m = std::make_shared<Mesh>();
  m->name = "Block";
  Piece(*m, size, glm::vec3(0.0f), p.obstacle);
  Piece(*m, {size.x + 0.04f, 0.1f, size.z + 0.04f}, {0, size.y * 0.5f - 0.04f, 0}, p.trim);
  return m;
}

// Furniture standing on its position (the base at y = 0), at scale 1 the size of its block.
MeshPtr PropMesh(PropKind kind, const StagePalette& p) {
  auto m = std::make_shared<Mesh>();
  const glm::vec4 body = p.prop, dark = Shade(p.prop, 0.65f), accent = p.propAccent;
  switch (kind) {
    case PropKind::Console:
      m->name = "Console";
      Piece(*m, {1.4f, 0.8f, 0.7f}, {0, 0.4f, 0}, body);
      m->Append(*ProceduralMesh::Box({1.3f, 0.08f, 0.55f}),
                glm::rotate(At({0, 0.84f, 0.04f}), glm::radians(-18.0f), {1, 0, 0}), dark);
      Piece(*m, {1.1f, 0.05f, 0.36f}, {0, 0.9f, 0.06f}, accent);  // the lit panel
      Piece(*m, {1.2f, 0.55f, 0.1f}, {0, 1.05f, -0.3f}, dark);
      Piece(*m, {1.0f, 0.4f, 0.04f}, {0, 1.07f, -0.24f}, Shade(accent, 0.8f));
      break;
    case PropKind::Crate:
      m->name = "Crate";
      Piece(*m, {1.1f, 1.1f, 1.1f}, {0, 0.55f, 0}, body);
      Piece(*m, {1.14f, 0.12f, 1.14f}, {0, 0.16f, 0}, dark);
      Piece(*m, {1.14f, 0.12f, 1.14f}, {0, 0.94f, 0}, dark);
      Piece(*m, {0.9f, 0.03f, 0.16f}, {0, 1.11f, 0}, accent);
      Piece(*m, {0.16f, 0.03f, 0.9f}, {0, 1.11f, 0}, accent);
      break;
    case PropKind::Table:
      m->name = "Table";
      Piece(*m, {1.8f, 0.08f, 1.0f}, {0, 0.76f, 0}, body);
      for (float sx : {-0.8f, 0.8f}) {
        for (float sz : {-0.4f, 0.4f}) Piece(*m, {0.09f, 0.72f, 0.09f}, {sx, 0.36f, sz}, dark);
      }
      m->Append(*ProceduralMesh::Cylinder(0.11f, 0.16f, 12), At({-0.45f, 0.88f, 0.15f}), accent);
      Piece(*m, {0.5f, 0.05f, 0.35f}, {0.35f, 0.83f, -0.1f}, Shade(accent, 0.75f));
      break;
    case PropKind::Pipe:
      m->name = "Pipe";
      for (float y : {0.45f, 0.9f}) {
        for (float z : {-0.16f, 0.16f}) {
          m->Append(*ProceduralMesh::Cylinder(0.17f, 2.6f, 14),
                    glm::rotate(At({0, y, z}), glm::radians(90.0f), {0, 0, 1}), y < 0.5f ? body : dark);
        }
      }
      for (float x : {-1.15f, 1.15f}) Piece(*m, {0.16f, 1.2f, 0.7f}, {x, 0.6f, 0}, Shade(p.obstacle, 0.8f));
      m->Append(*ProceduralMesh::Cylinder(0.26f, 0.06f, 16),
                glm::rotate(At({0.4f, 1.12f, 0}), glm::radians(0.0f), {1, 0, 0}), accent);
      break;
    case PropKind::Plant:
      m->name = "Plant";
      Piece(*m, {1.0f, 0.5f, 1.0f}, {0, 0.25f, 0}, body);
      Piece(*m, {1.06f, 0.08f, 1.06f}, {0, 0.5f, 0}, dark);
      m->Append(*ProceduralMesh::Sphere(0.46f, 14, 8), At({0, 0.85f, 0}), accent);
      m->Append(*ProceduralMesh::Sphere(0.3f, 12, 7), At({0.18f, 1.2f, -0.1f}), Shade(accent, 1.25f));
      m->Append(*ProceduralMesh::Sphere(0.26f, 12, 7), At({-0.22f, 1.1f, 0.16f}), Shade(accent, 0.85f));
      break;
  }
  return m;
}

// A vent: a rim round a dark grate crossed by bars.
// The rim tells the vent networks of a stage apart: the first keeps the theme's rim, the others
// take colours that read on every floor (vents of one colour lead to each other).
glm::vec4 VentRim(const StagePalette& p, std::int32_t network) {
  static constexpr glm::vec4 kNetworkRims[] = {{0.98f, 0.6f, 0.16f, 1.0f},
                                               {0.3f, 0.88f, 0.42f, 1.0f},
                                               {0.9f, 0.36f, 0.86f, 1.0f},
                                               {0.28f, 0.84f, 0.96f, 1.0f}};
  constexpr std::int32_t kCount = static_cast<std::int32_t>(sizeof kNetworkRims / sizeof kNetworkRims[0]);
  if (network <= 0) return p.ventRim;
  return kNetworkRims[(network - 1) % kCount];
}

MeshPtr VentMesh(float r, const StagePalette& p, glm::vec4 rim) {
  auto m = std::make_shared<Mesh>();
  m->name = "Vent";
  m->Append(*ProceduralMesh::Cylinder(r, 0.05f, 24), At({0, 0.025f, 0}), rim);
  m->Append(*ProceduralMesh::Cylinder(r * 0.8f, 0.05f, 24), At({0, 0.035f, 0}), p.vent);
  for (int i = -2; i <= 2; ++i) {
    const float z = static_cast<float>(i) * r * 0.28f;
    const float half = std::sqrt(std::max(0.0f, r * r * 0.64f - z * z));
    Piece(*m, {2.0f * half, 0.03f, r * 0.09f}, {0, 0.065f, z}, Shade(rim, 0.8f));
  }
  return m;
}

GameObject* Visual(GameObject& parent, const char* name, glm::vec3 at) {
  GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  go->transform().localPosition = at;
  return go;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

int StageLook::Dress(GameObject& root, const StagePalette& p) {
  // Everything that stands still is merged by kind into a few meshes in the root's space (one draw
  // call each, whatever the stage's size): floors, vents, and the blocks (walls, obstacles and
  // furniture) as parts of meshes that fade block by block.
  int added = 0;
  const glm::mat4 toRoot = glm::inverse(root.transform().localToWorldMatrix());
  GameObject* look = Visual(root, "StageLook", glm::vec3(0.0f));
  auto floors = std::make_shared<Mesh>();
  floors->name = "Floors";
  auto vents = std::make_shared<Mesh>();
  vents->name = "Vents";
  std::vector<std::pair<FadingParts*, MeshPtr>> blocks;
  auto addBlock = [&](GameObject& owner, const Mesh& mesh, const glm::mat4& at) {
    if (blocks.empty() || static_cast<int>(blocks.back().first->owners.size()) >= MeshRenderer::kMaxParts) {
      GameObject* go = Visual(*look, "Blocks", glm::vec3(0.0f));
      auto merged = std::make_shared<Mesh>();
      merged->name = "Blocks";
      blocks.emplace_back(go->AddComponent<FadingParts>(), merged);
    }
    const int part = blocks.back().first->Add(owner);
    blocks.back().second->Append(mesh, toRoot * at, glm::vec4(1.0f), static_cast<std::uint32_t>(part));
    ++added;
  };

  glm::vec3 lo(1e9f), hi(-1e9f);  // the floors' extent
  Transform* geometry = root.transform().Find("Geometry");
  if (geometry != nullptr) {
    for (Transform* t : std::vector<Transform*>(geometry->children())) {
      GameObject& go = t->gameObject();
      const NavMeshSource* source = go.GetComponent<NavMeshSource>();
      if (source == nullptr) continue;
      glm::vec3 size = source->size;
      if (StartsWith(go.name, "Floor_")) {
        size.y = 0.1f;
        floors->Append(*FloorMesh(size, p), toRoot * t->localToWorldMatrix());
        ++added;
        const glm::vec3 at = go.transform().position();
        const float reach = 0.5f * std::max(size.x, size.z) * 1.5f;  // covers any rotation
        lo = glm::min(lo, at - glm::vec3(reach));
        hi = glm::max(hi, at + glm::vec3(reach));
      } else if (StartsWith(go.name, "Wall_")) {
        addBlock(go, *WallMesh(size, p), t->localToWorldMatrix());
      } else if (!StartsWith(go.name, "Prop_")) {  // a prop is drawn below, by its kind
        addBlock(go, *BlockMesh(size, p), t->localToWorldMatrix());
      }
    }
  }
  if (hi.x >= lo.x) {
    // Ground below the rooms, reaching past what the follow camera sees, so the space around the
    // stage reads as a deep floor of its own instead of nothing.
    constexpr float kMargin = 80.0f;
    const glm::vec2 size(hi.x - lo.x + 2 * kMargin, hi.z - lo.z + 2 * kMargin);
    GameObject* ground = Visual(root, "Backdrop", {(lo.x + hi.x) * 0.5f, -0.35f, (lo.z + hi.z) * 0.5f});
    Add(*ground, ProceduralMesh::Plane(size), p.ground)->background = true;  // drawn after the floors
    ++added;
  }
  if (Transform* props = root.transform().Find("Props")) {
    // The i-th prop's block in the geometry is Prop_i: the prop fades with it.
    const auto noTriangles = std::make_shared<Mesh>();
    int index = 0;
    for (Transform* t : std::vector<Transform*>(props->children())) {
      const PropShape* shape = FindPropShape(t->gameObject().name);
      Transform* block = geometry != nullptr ? geometry->Find("Prop_" + std::to_string(index)) : nullptr;
      ++index;
      if (shape == nullptr || block == nullptr) continue;
      addBlock(block->gameObject(), *PropMesh(shape->kind, p), t->localToWorldMatrix());
      // Its soft shadow on the floor, where it stands (its triangles are in the merged blocks).
      GameObject* shadow = Visual(t->gameObject(), "Look", glm::vec3(0.0f));
      Add(*shadow, noTriangles, glm::vec4(1.0f))->blobShadow = true;
    }
  }
  for (auto& [parts, mesh] : blocks) {
    MeshRenderer* r = Add(*parts->gameObject(), mesh, glm::vec4(1.0f));
    parts->Bind(*r);
  }
  if (!floors->indices.empty()) Add(*Visual(*look, "Floors", glm::vec3(0.0f)), floors, glm::vec4(1.0f));
  // Work points: quiet decals in the theme's mark colour that come up near the impostor.
  added += WorkMarkDecals::Dress(root, p.workMark);
  if (Transform* portals = root.transform().Find("Portals")) {
    for (Transform* t : std::vector<Transform*>(portals->children())) {
      const SphereCollider* trigger = t->gameObject().GetComponent<SphereCollider>();
      const float r = trigger != nullptr ? std::max(0.3f, trigger->radius * 0.8f) : 0.6f;
      const InteractPortal* portal = t->gameObject().GetComponent<InteractPortal>();
      vents->Append(*VentMesh(r, p, VentRim(p, portal != nullptr ? portal->network : 0)),
                    toRoot * t->localToWorldMatrix());
      ++added;
    }
  }
  if (!vents->indices.empty()) Add(*Visual(*look, "Vents", glm::vec3(0.0f)), vents, glm::vec4(1.0f));
  if (Transform* lights = root.transform().Find("Lights")) {
    for (Transform* t : lights->children()) {
      if (t->gameObject().GetComponent<Light>() != nullptr) continue;
      auto* light = t->gameObject().AddComponent<Light>();
      light->type = LightType::Point;
      light->color = p.slotLight;
      light->intensity = 0.0f;
      light->range = 4.0f;
    }
  }
  return added;
}

const StagePalette& StageLook::PaletteOf(const GameObject& root) {
  const StageConfig* config = root.GetComponent<StageConfig>();
  const StageTheme* theme = config != nullptr ? FindStageTheme(config->theme) : nullptr;
  if (theme == nullptr) {
    int count = 0;
    theme = StageThemes(count);
  }
  return theme->palette;
}

int StageLook::Dress(GameObject& root) { return Dress(root, PaletteOf(root)); }

}  // namespace lurk
