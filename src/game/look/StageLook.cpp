#include "game/look/StageLook.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nav/NavMeshSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "game/look/WorkMarkDecals.h"

namespace lurk {

namespace {

MeshRenderer* Add(GameObject& go, MeshPtr mesh, glm::vec4 color, bool unlit = false) {
  auto mat = Material::Make(color, go.name);
  mat->unlit = unlit;
  return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
}

GameObject* Visual(GameObject& parent, const char* name, glm::vec3 at) {
  GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  go->transform().localPosition = at;
  return go;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

int StageLook::Dress(GameObject& root, const StagePalette& p) {
  int added = 0;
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
        Add(go, ProceduralMesh::Box(size), p.floor);
        const glm::vec3 at = go.transform().position();
        const float reach = 0.5f * std::max(size.x, size.z) * 1.5f;  // covers any rotation
        lo = glm::min(lo, at - glm::vec3(reach));
        hi = glm::max(hi, at + glm::vec3(reach));
      } else if (StartsWith(go.name, "Wall_")) {
        Add(go, ProceduralMesh::Box(size), p.wall);
      } else {
        Add(go, ProceduralMesh::Box(size), p.obstacle)->blobShadow = false;
      }
      ++added;
    }
  }
  if (hi.x >= lo.x) {
    // Ground below the rooms, reaching past what the follow camera sees, so the space around the
    // stage reads as a deep floor of its own instead of nothing.
    constexpr float kMargin = 80.0f;
    const glm::vec2 size(hi.x - lo.x + 2 * kMargin, hi.z - lo.z + 2 * kMargin);
    GameObject* ground = Visual(root, "Backdrop", {(lo.x + hi.x) * 0.5f, -0.35f, (lo.z + hi.z) * 0.5f});
    Add(*ground, ProceduralMesh::Plane(size), p.ground);
    ++added;
  }
  if (Transform* props = root.transform().Find("Props")) {
    for (Transform* t : std::vector<Transform*>(props->children())) {
      // A prop is a rounded block standing on its position; its scale sizes it.
      GameObject* body = Visual(t->gameObject(), "Look", {0, 0.4f, 0});
      Add(*body, ProceduralMesh::Box({0.8f, 0.8f, 0.8f}), p.prop)->blobShadow = true;
      ++added;
    }
  }
  // Work points: quiet decals that come up near the impostor.
  added += WorkMarkDecals::Dress(root);
  if (Transform* portals = root.transform().Find("Portals")) {
    for (Transform* t : std::vector<Transform*>(portals->children())) {
      const SphereCollider* trigger = t->gameObject().GetComponent<SphereCollider>();
      const float r = trigger != nullptr ? std::max(0.3f, trigger->radius * 0.8f) : 0.6f;
      GameObject* rim = Visual(t->gameObject(), "VentRim", {0, 0.02f, 0});
      Add(*rim, ProceduralMesh::Cylinder(r, 0.04f, 24), p.ventRim);
      GameObject* grate = Visual(t->gameObject(), "VentGrate", {0, 0.03f, 0});
      Add(*grate, ProceduralMesh::Cylinder(r * 0.8f, 0.04f, 24), p.vent);
      added += 2;
    }
  }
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

}  // namespace lurk
