#include "game/look/WorkMarkDecals.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/UIDrawList.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/SchedulePoint.h"

namespace lurk {

namespace {

constexpr int kQuadVertices = 4;
constexpr float kLift = 0.015f;  // above the floor's top, below every figure
// The ring as a band of triangles: only its own pixels are drawn (a ring picture on a square
// shades the whole square), with a soft edge of 2 cm each side, as wide as the picture's.
constexpr int kRingSegments = 24;
constexpr float kRingRadii[4] = {0.38f, 0.40f, 0.48f, 0.50f};  // of the ring's diameter
constexpr int kRingVertices = kRingSegments * 4;

// A square lying on the floor at `centre`, showing `uv` upright for the camera behind and above
// (the picture's top towards +z, its left towards -x).
void AddQuad(Mesh& mesh, glm::vec3 centre, float size, const glm::vec4& uv) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  const float h = size * 0.5f;
  const glm::vec3 up(0, 1, 0);
  mesh.vertices.push_back({centre + glm::vec3(-h, 0, h), up, {uv.x, uv.y}, 0});
  mesh.vertices.push_back({centre + glm::vec3(h, 0, h), up, {uv.z, uv.y}, 0});
  mesh.vertices.push_back({centre + glm::vec3(h, 0, -h), up, {uv.z, uv.w}, 0});
  mesh.vertices.push_back({centre + glm::vec3(-h, 0, -h), up, {uv.x, uv.w}, 0});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + i);
}

// The ring round `centre`, every vertex sampling the texture at `uv` (a plain white spot of the
// atlas); the inner and outer edges fade out.
void AddRing(Mesh& mesh, glm::vec3 centre, float size, glm::vec2 uv) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  const glm::vec3 up(0, 1, 0);
  for (int k = 0; k < kRingSegments; ++k) {
    const float a = 6.28318530718f * static_cast<float>(k) / static_cast<float>(kRingSegments);
    const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
    for (float r : kRingRadii) mesh.vertices.push_back({centre + dir * (r * size), up, uv, 0});
  }
  for (int k = 0; k < kRingSegments; ++k) {
    const std::uint32_t a = first + static_cast<std::uint32_t>(4 * k);
    const std::uint32_t b = first + static_cast<std::uint32_t>(4 * ((k + 1) % kRingSegments));
    for (std::uint32_t j = 0; j < 3; ++j) {
      for (std::uint32_t i : {a + j, b + j, b + j + 1, a + j, b + j + 1, a + j + 1})
        mesh.indices.push_back(i);
    }
  }
}

}  // namespace

int WorkMarkDecals::Dress(GameObject& root, glm::vec4 markColor) {
  Transform* schedules = root.transform().Find("Schedules");
  if (schedules == nullptr) return 0;
  const std::shared_ptr<Sprite> white = ProceduralSprites::Icon("white", 16);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "WorkMarks";
  std::shared_ptr<Texture> texture = white != nullptr ? white->texture : nullptr;
  // Without the atlas the decals stay plain: the ring's vertices sample the white texture anywhere.
  const glm::vec2 whiteUv =
      white != nullptr ? glm::vec2((white->uv.x + white->uv.z) * 0.5f, (white->uv.y + white->uv.w) * 0.5f)
                       : glm::vec2(0.5f);
  std::vector<glm::vec3> centres;
  for (Transform* group : schedules->children()) {
    for (Transform* t : group->children()) {
      const SchedulePoint* sp = t->gameObject().GetComponent<SchedulePoint>();
      if (sp == nullptr || sp->scheduleType != ScheduleType::WORK) continue;
      const glm::vec3 at = t->position() + glm::vec3(0, kLift, 0);
      // Two routes may work at one spot: one decal is enough there.
      const bool taken = std::any_of(centres.begin(), centres.end(),
                                     [&](const glm::vec3& c) { return glm::distance(c, at) < 0.3f; });
      if (taken) continue;
      const std::shared_ptr<Sprite> icon =
          ProceduralSprites::Icon("work-" + std::to_string(static_cast<int>(sp->workType)), 64);
      // Every picture comes from the one atlas; without it the decals stay plain.
      const glm::vec4 whole(0, 0, 1, 1);
      AddRing(*mesh, at, kSize, whiteUv);
      AddQuad(*mesh, at + glm::vec3(0, 0.002f, 0), kIcon,
              icon != nullptr && icon->texture == texture ? icon->uv : whole);
      centres.push_back(at);
    }
  }
  if (centres.empty()) return 0;
  GameObject* go = root.scene().CreateGameObject("WorkMarks", &root.transform());
  auto material = Material::Make(glm::vec4(1.0f), "WorkMarks");
  material->texture = texture;
  material->transparent = true;
  go->AddComponent<MeshRenderer>(mesh, material);
  auto* decals = go->AddComponent<WorkMarkDecals>();
  decals->nearColor = glm::vec4(glm::vec3(markColor), 0.85f);
  decals->mesh_ = mesh;
  decals->centres_ = std::move(centres);
  decals->presence_.assign(decals->centres_.size(), -1.0f);  // nothing written yet
  for (std::size_t i = 0; i < decals->centres_.size(); ++i)
    decals->firstVertex_.push_back(static_cast<int>(i) * (kRingVertices + kQuadVertices));
  decals->lastWatcher_ = glm::vec3(1e9f);
  decals->LateUpdate();  // quiet from the first frame
  return 1;
}

void WorkMarkDecals::Start() {
  if (watcher == nullptr) {
    if (PlayerController* player = scene().FindObjectOfType<PlayerController>(true))
      watcher = player->transform();
  }
}

void WorkMarkDecals::LateUpdate() {
  if (!mesh_) return;
  const glm::vec3 at = watcher != nullptr ? watcher->position() : glm::vec3(1e9f);
  if (glm::distance(at, lastWatcher_) < 0.05f) return;  // nothing to redo while the impostor stands
  lastWatcher_ = at;
  bool changed = false;
  for (std::size_t i = 0; i < centres_.size(); ++i) {
    const glm::vec2 d(centres_[i].x - at.x, centres_[i].z - at.z);
    const float t = std::clamp((kFar - glm::length(d)) / (kFar - kNear), 0.0f, 1.0f);
    const float presence = t * t * (3.0f - 2.0f * t);
    if (std::abs(presence - presence_[i]) < 0.01f) continue;
    presence_[i] = presence;
    const glm::vec4 c = glm::mix(farColor, nearColor, presence);
    const std::uint32_t ring = PackColor(c);
    const std::uint32_t edge = PackColor(glm::vec4(glm::vec3(c), 0.0f));
    const std::uint32_t icon = PackColor(glm::vec4(glm::vec3(c), c.a * 0.9f));
    const auto first = static_cast<std::size_t>(firstVertex_[i]);
    for (int v = 0; v < kRingVertices; ++v) {
      const int band = v % 4;  // the edges' vertices stay clear
      mesh_->vertices[first + static_cast<std::size_t>(v)].color = band == 0 || band == 3 ? edge : ring;
    }
    for (int v = 0; v < kQuadVertices; ++v)
      mesh_->vertices[first + kRingVertices + static_cast<std::size_t>(v)].color = icon;
    changed = true;
  }
  if (changed) mesh_->MarkChanged();
}

}  // namespace lurk
