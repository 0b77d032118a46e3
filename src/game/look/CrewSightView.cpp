#include "game/look/CrewSightView.h"

#include <algorithm>
#include <cmath>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIDrawList.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/InteractRadaEnemy.h"
#include "game/gameplay/PlayerController.h"

namespace lurk {

namespace {
// Per shape: the centre, then three vertices per rim point (inside the band, the rim, the
// feathered edge).
constexpr std::size_t kVerticesPerShape = 1 + 3 * SightShape::kMaxPoints;
constexpr std::size_t kIndicesPerShape = 3 * 5 * SightShape::kMaxPoints;
constexpr int kMaxRun = 48;  // rim points one drawn edge may stand for

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, a + t * ab);
}
// The three drawn rings at rim point p: inside the band, the rim, the feathered edge.
struct Rings {
  glm::vec2 inner, rim, feather;
};
Rings RingsAt(glm::vec2 origin, glm::vec2 rim) {
  const glm::vec2 out = rim - origin;
  const float len = glm::length(out);
  const glm::vec2 dir = len > 1e-4f ? out / len : glm::vec2(0.0f);
  return {origin + dir * std::max(0.0f, len - CrewSightView::kEdgeBand), rim,
          rim + dir * CrewSightView::kFeather};
}
}  // namespace

void CrewSightView::Awake() {
  slots_.resize(kMaxCrew);
  drawnRim_.reserve(SightShape::kMaxPoints);
  mesh_ = std::make_shared<Mesh>();
  mesh_->name = "CrewSight";
  mesh_->vertices.reserve(kVerticesPerShape * kMaxCrew);
  mesh_->indices.reserve(kIndicesPerShape * kMaxCrew);
  auto material = Material::Make(glm::vec4(1.0f), "CrewSight");
  material->transparent = true;
  material->unlit = true;  // danger must read with the lights off too
  gameObject()->AddComponent<MeshRenderer>(mesh_, material);
}

void CrewSightView::Start() {
  if (enemies == nullptr) enemies = scene().FindObjectOfType<EnemiesManager>(true);
  if (player == nullptr) player = scene().FindObjectOfType<PlayerController>(true);
}

const SightShape* CrewSightView::ShapeOf(const EnemyController* member) const {
  for (int i = 0; i < bound_; ++i) {
    const Slot& s = slots_[static_cast<std::size_t>(i)];
    if (s.member == member) return s.shape.empty() ? nullptr : &s.shape;
  }
  return nullptr;
}

bool CrewSightView::Warns(const EnemyController* member) const {
  for (int i = 0; i < bound_; ++i) {
    if (slots_[static_cast<std::size_t>(i)].member == member)
      return slots_[static_cast<std::size_t>(i)].warns;
  }
  return false;
}

// The crew of the stage in the slots, in spawn order; a slot keeps its shape while its member stays.
void CrewSightView::Bind() {
  const int n = enemies != nullptr ? std::min<int>(kMaxCrew, enemies->enemiesCount()) : 0;
  for (int i = 0; i < n; ++i) {
    Slot& s = slots_[static_cast<std::size_t>(i)];
    EnemyController* e = enemies->enemies[static_cast<std::size_t>(i)];
    if (s.member == e) continue;
    s.member = e;
    s.eyes = e != nullptr ? e->gameObject()->GetComponentInChildren<InteractRadaEnemy>(true) : nullptr;
    s.builtRadius = -1.0f;
    s.shape.count = 0;
  }
  for (int i = n; i < bound_; ++i) slots_[static_cast<std::size_t>(i)] = Slot{};
  bound_ = n;
}

// A visible body, or the body a strike is about to make, inside the member's sight.
bool CrewSightView::SomethingInside(const Slot& slot) const {
  if (slot.shape.empty()) return false;
  for (const EnemyController* e : enemies->enemies) {
    if (e == nullptr || e == slot.member || !e->isDead || e->isHiddenDead) continue;
    if (slot.shape.Contains(Flat(e->transform()->position()))) return true;
  }
  if (player != nullptr && player->IsAttacking()) {
    const GameObject* target = player->target.Get();
    if (target != nullptr && target != slot.member->gameObject() &&
        slot.shape.Contains(Flat(target->transform().position())))
      return true;
  }
  return false;
}

void CrewSightView::LateUpdate() {
  if (!alwaysBuild && world().GetService<Renderer>() == nullptr) return;
  const PhysicsWorld* physics = world().GetService<PhysicsWorld>();
  if (physics == nullptr || enemies == nullptr) return;
  Bind();
  const GameState state = GameStateManager::CurrentState();
  const bool onStage = state != GameState::Idle && state != GameState::LoadMain && state != GameState::InShop;
  // The shapes first; the mesh is only rewritten when one changed or a warning pulses.
  bool changed = false;
  int drawn = 0;
  for (int i = 0; i < bound_ && onStage; ++i) {
    Slot& s = slots_[static_cast<std::size_t>(i)];
    if (s.member == nullptr || s.eyes == nullptr || !s.member->gameObject()->activeInHierarchy()) continue;
    const float radius = s.eyes->sphereCollider != nullptr ? s.eyes->sphereCollider->radius : 0.0f;
    const glm::vec3 at = s.member->transform()->position();
    if (s.member->isDead || s.eyes->ignoreScan) {
      changed = changed || s.shape.count != 0;
      s.shape.count = 0;
    } else if (radius != s.builtRadius || glm::distance(at, s.builtAt) > kRebuildMove) {
      CrewSight::Build(*physics, *s.eyes, s.shape);
      s.builtAt = at;
      s.builtRadius = radius;
      changed = true;
    }
    const bool warned = s.warns;
    s.warns = SomethingInside(s);
    changed = changed || s.warns || warned;
    drawn += s.shape.empty() ? 0 : 1;
  }
  if (!changed && drawn == drawn_) return;
  drawn_ = drawn;
  mesh_->vertices.clear();
  mesh_->indices.clear();
  const float t = world().time().unscaledTime;
  const float pulse = 0.5f + 0.5f * std::sin(t * 9.0f);
  for (int i = 0; i < bound_ && onStage; ++i) {
    const Slot& s = slots_[static_cast<std::size_t>(i)];
    if (s.member == nullptr || s.eyes == nullptr || !s.member->gameObject()->activeInHierarchy()) continue;
    AppendShape(s, pulse);
  }
  mesh_->MarkChanged();
}

// Walks the rim once, keeping a point only when leaving it out would move one of the drawn rings by
// more than the tolerance anywhere between the last kept point and the next one.
int CrewSightView::DrawnPoints(const SightShape& shape) {
  drawnRim_.clear();
  const int n = shape.count;
  auto rings = [&](int i) { return RingsAt(shape.origin, shape.DrawnRim(i % n)); };
  auto near = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    return DistanceToSegment(p, a, b) <= kDrawnTolerance;
  };
  int kept = 0;
  drawnRim_.push_back(shape.DrawnRim(0));
  for (int i = 1; i < n; ++i) {
    const Rings from = rings(kept);
    const Rings to = rings(i + 1);
    // A long straight run is checked point by point at each step: a kept point now and then
    // bounds that work (a few more triangles along the longest walls).
    bool needed = i - kept >= kMaxRun;
    for (int k = kept + 1; k <= i && !needed; ++k) {
      const Rings r = rings(k);
      needed = !near(r.rim, from.rim, to.rim) || !near(r.inner, from.inner, to.inner) ||
               !near(r.feather, from.feather, to.feather);
    }
    if (!needed) continue;
    kept = i;
    drawnRim_.push_back(shape.DrawnRim(i));
  }
  return static_cast<int>(drawnRim_.size());
}

void CrewSightView::AppendShape(const Slot& slot, float pulse) {
  const SightShape& shape = slot.shape;
  if (shape.empty()) return;
  const glm::vec3 colour = slot.warns ? warnColor : calmColor;
  const float fill = slot.warns ? warnFill * (0.8f + 0.4f * pulse) : calmFill;
  const float edge = slot.warns ? warnEdge * (0.75f + 0.25f * pulse) : calmEdge;
  const std::uint32_t cFill = PackColor(glm::vec4(colour, fill));
  const std::uint32_t cEdge = PackColor(glm::vec4(colour, edge));
  const std::uint32_t cClear = PackColor(glm::vec4(colour, 0.0f));
  std::vector<MeshVertex>& v = mesh_->vertices;
  std::vector<std::uint32_t>& idx = mesh_->indices;
  const auto centre = static_cast<std::uint32_t>(v.size());
  const glm::vec3 up(0, 1, 0);
  v.push_back({{shape.origin.x, kLift, shape.origin.y}, up, {0.5f, 0.5f}, cFill});
  const int count = DrawnPoints(shape);
  for (int i = 0; i < count; ++i) {
    const Rings r = RingsAt(shape.origin, drawnRim_[static_cast<std::size_t>(i)]);
    v.push_back({{r.inner.x, kLift, r.inner.y}, up, {0.5f, 0.5f}, cFill});
    v.push_back({{r.rim.x, kLift, r.rim.y}, up, {0.5f, 0.5f}, cEdge});
    v.push_back({{r.feather.x, kLift, r.feather.y}, up, {0.5f, 0.5f}, cClear});
  }
  const auto n = static_cast<std::uint32_t>(count);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t a = centre + 1 + 3 * i;
    const std::uint32_t b = centre + 1 + 3 * ((i + 1) % n);
    for (std::uint32_t k : {centre, a, b}) idx.push_back(k);                  // the fill
    for (std::uint32_t k : {a, a + 1, b + 1, a, b + 1, b}) idx.push_back(k);  // the band to the rim
    for (std::uint32_t k : {a + 1, a + 2, b + 2, a + 1, b + 2, b + 1}) idx.push_back(k);  // the feather
  }
}

}  // namespace lurk
