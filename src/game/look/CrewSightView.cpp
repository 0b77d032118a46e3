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

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }
}  // namespace

void CrewSightView::Awake() {
  slots_.resize(kMaxCrew);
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
  mesh_->vertices.clear();
  mesh_->indices.clear();
  const float t = world().time().unscaledTime;
  const float pulse = 0.5f + 0.5f * std::sin(t * 9.0f);
  for (int i = 0; i < bound_ && onStage; ++i) {
    Slot& s = slots_[static_cast<std::size_t>(i)];
    if (s.member == nullptr || s.eyes == nullptr || !s.member->gameObject()->activeInHierarchy()) continue;
    const float radius = s.eyes->sphereCollider != nullptr ? s.eyes->sphereCollider->radius : 0.0f;
    const glm::vec3 at = s.member->transform()->position();
    if (s.member->isDead || s.eyes->ignoreScan) {
      s.shape.count = 0;
    } else if (radius != s.builtRadius || glm::distance(at, s.builtAt) > kRebuildMove) {
      CrewSight::Build(*physics, *s.eyes, s.shape);
      s.builtAt = at;
      s.builtRadius = radius;
    }
    s.warns = SomethingInside(s);
    AppendShape(s, pulse);
  }
  mesh_->MarkChanged();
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
  for (int i = 0; i < shape.count; ++i) {
    const glm::vec2 rim = shape.DrawnRim(i);
    const glm::vec2 out = rim - shape.origin;
    const float len = glm::length(out);
    const glm::vec2 dir = len > 1e-4f ? out / len : glm::vec2(0.0f);
    const glm::vec2 inner = shape.origin + dir * std::max(0.0f, len - kEdgeBand);
    const glm::vec2 feather = rim + dir * kFeather;
    v.push_back({{inner.x, kLift, inner.y}, up, {0.5f, 0.5f}, cFill});
    v.push_back({{rim.x, kLift, rim.y}, up, {0.5f, 0.5f}, cEdge});
    v.push_back({{feather.x, kLift, feather.y}, up, {0.5f, 0.5f}, cClear});
  }
  const auto n = static_cast<std::uint32_t>(shape.count);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t a = centre + 1 + 3 * i;
    const std::uint32_t b = centre + 1 + 3 * ((i + 1) % n);
    for (std::uint32_t k : {centre, a, b}) idx.push_back(k);                  // the fill
    for (std::uint32_t k : {a, a + 1, b + 1, a, b + 1, b}) idx.push_back(k);  // the band to the rim
    for (std::uint32_t k : {a + 1, a + 2, b + 2, a + 1, b + 2, b + 1}) idx.push_back(k);  // the feather
  }
}

}  // namespace lurk
