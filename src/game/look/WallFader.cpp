/*
 * Keeps a list of the stage's box-shaped blocks and fades those that cut the view from the camera
 * to the target. A game state change fills or drops the list; after that each LateUpdate brings
 * the blocks' matrices up to date, tests sight lines in each block's own space, moves its alpha
 * towards a goal and writes the result to the merged meshes or the block's own materials. The
 * stage must be dressed before it is taken, because the links to merged parts are looked up only
 * then.
 */
#include "game/look/WallFader.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/StageConfig.h"
#include "game/look/FadingParts.h"

namespace lurk {

namespace {
// The points of the impostor a player must see: feet, head, and both sides of its middle (metres
// up, metres to the camera's right).
constexpr glm::vec2 kTargetPoints[] = {{0.15f, 0.0f}, {1.05f, 0.0f}, {0.6f, -0.35f}, {0.6f, 0.35f}};
}  // namespace

// Blocks of an earlier stage are made opaque and dropped first, so a root without "Geometry"
// leaves the list empty. Children without a BoxCollider are skipped and never fade.
int WallFader::TakeStage(GameObject& root) {
  Clear();
  Transform* geometry = root.transform().Find("Geometry");
  if (geometry == nullptr) return 0;
  geometry_ = geometry;
  geometryToWorld_ = geometry->localToWorldMatrix();
  std::vector<FadingParts*> merged;
  root.GetComponentsInChildren<FadingParts>(merged, true);
  std::vector<MeshRenderer*> renderers;
  for (Transform* t : geometry->children()) {
    GameObject& go = t->gameObject();
    const BoxCollider* box = go.GetComponent<BoxCollider>();
    if (box == nullptr) continue;
    Block b;
    b.object = &go;
    // Half extents must not be negative for the slab test. They stay unscaled, since toLocal
    // already undoes the block's scale.
    b.halfSize = glm::abs(box->size) * 0.5f;
    b.pose = PoseOf(go.transform());
    b.toLocal = go.transform().worldToLocalMatrix();
    for (FadingParts* parts : merged) {
      const int part = parts->PartOf(go);
      if (part < 0) continue;
      b.merged = Ref<FadingParts>(parts);
      b.mergedPart = part;
    }
    renderers.clear();
    go.GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers) {
      if (r->material == nullptr) continue;
      auto own = std::make_shared<Material>(*r->material);
      r->material = own;
      // The starting alpha is kept so that fading scales it and a full fade back restores it.
      b.parts.push_back({r, own, own->color.a});
    }
    blocks_.push_back(std::move(b));
  }
  return blockCount();
}

// Opacity is written back before the list goes, or a block caught half faded would stay that way.
void WallFader::Clear() {
  for (Block& b : blocks_) {
    b.alpha = 1.0f;
    Apply(b);
  }
  blocks_.clear();
  geometry_ = nullptr;
}

// Only local values and the parent are recorded, so a move further up the hierarchy does not show
// in a pose; RefreshMatrices checks the geometry's own matrix for that.
WallFader::Pose WallFader::PoseOf(const Transform& t) {
  return {t.parent(), t.localPosition, t.localRotation, t.localScale};
}

void WallFader::RefreshMatrices() {
  bool geometryMoved = false;
  if (geometry_ != nullptr) {
    const glm::mat4 now = geometry_->localToWorldMatrix();
    geometryMoved = now != geometryToWorld_;
    geometryToWorld_ = now;
  }
  for (Block& b : blocks_) {
    if (b.object == nullptr) continue;
    const Transform& t = b.object->transform();
    const Pose pose = PoseOf(t);
    const bool underGeometry = pose.parent == geometry_ && geometry_ != nullptr;
    // A block no longer directly under the geometry is redone on each call, because its new
    // ancestors can move without changing its pose.
    if (pose == b.pose && underGeometry && !geometryMoved) continue;
    b.pose = pose;
    b.toLocal =
        underGeometry
            ? glm::inverse(geometryToWorld_ * glm::translate(glm::mat4(1.0f), t.localPosition) *
                           glm::mat4_cast(t.localRotation) * glm::scale(glm::mat4(1.0f), t.localScale))
            : t.worldToLocalMatrix();
  }
}

void WallFader::Start() {
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &WallFader::OnStateChanged));
}

// The callback list is static and holds this pointer, so the entry must go before the component
// does.
void WallFader::OnDestroy() { GameStateManager::OnStateChanged.RemoveAllOf(this); }

void WallFader::OnStateChanged(GameState current, GameState /*last*/, const Payload& /*data*/) {
  // The stage is built by Ready; one found late (a test, a debug jump) is taken at play.
  if (current == GameState::Ready || (current == GameState::Play && blocks_.empty())) {
    if (StageConfig* stage = scene().FindObjectOfType<StageConfig>()) TakeStage(*stage->gameObject());
  } else if (current == GameState::Idle || current == GameState::Init || current == GameState::LoadGame) {
    // Dropped without the restoring pass of Clear.
    blocks_.clear();  // the stage's objects are going away with it
    geometry_ = nullptr;
  }
}

// Slab test of the segment against the block's box, in the block's own space.
bool WallFader::SegmentHitsBox(const Block& b, glm::vec3 from, glm::vec3 to) {
  // The direction is not normalised, so 0 is the start of the segment and 1 its end.
  const glm::vec3 p(b.toLocal * glm::vec4(from, 1.0f));
  const glm::vec3 d = glm::vec3(b.toLocal * glm::vec4(to, 1.0f)) - p;
  float enter = 0.0f, leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float h = b.halfSize[axis];
    // Parallel to this pair of faces: dividing would blow up, and the segment either misses
    // outright or the axis sets no limit.
    if (std::abs(d[axis]) < 1e-6f) {
      if (std::abs(p[axis]) > h) return false;
      continue;
    }
    // With h = 0.5, p = -2 and d = 4 the segment is between the faces from 0.375 to 0.625. A
    // negative d gives the two in reverse, hence the swap.
    float t0 = (-h - p[axis]) / d[axis];
    float t1 = (h - p[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    // The spans of all three axes must overlap; merely touching the box counts as a hit.
    if (enter > leave) return false;
  }
  return true;
}

void WallFader::Apply(Block& b) {
  if (FadingParts* merged = b.merged.Get()) merged->alpha[static_cast<std::size_t>(b.mergedPart)] = b.alpha;
  for (Part& part : b.parts) {
    part.material->color.a = part.baseAlpha * b.alpha;
    // Blending is on only while needed: a part with base alpha 1 turns opaque again at full alpha,
    // one that began at 0.5 stays transparent.
    part.material->transparent = part.material->color.a < 0.999f;
  }
}

void WallFader::LateUpdate() {
  if (blocks_.empty() || camera == nullptr || target == nullptr) return;
  if (!world().drawing()) return;  // nobody to hide the impostor from
  const glm::vec3 eye = camera->transform()->position();
  const glm::vec3 feet = target->position();
  const glm::vec3 side = camera->transform()->right();
  const float dt = world().time().unscaledDeltaTime;
  // Must come before the tests, which read toLocal.
  RefreshMatrices();
  for (Block& b : blocks_) {
    if (b.object == nullptr || !b.object->activeInHierarchy()) continue;
    b.inTheWay = false;
    for (const glm::vec2& p : kTargetPoints)
      b.inTheWay = b.inTheWay || SegmentHitsBox(b, eye, feet + glm::vec3(0, p.x, 0) + side * p.y);
    const float goal = b.inTheWay ? kFadedAlpha : 1.0f;
    // The min and max below land exactly on the goal, so this comparison holds once a fade ends.
    // From 1 to 0.22 at 6 per second takes 0.13 s, or 8 frames at 60 per second.
    if (b.alpha == goal) continue;
    const float step = kFadeSpeed * dt;
    b.alpha = b.alpha < goal ? std::min(goal, b.alpha + step) : std::max(goal, b.alpha - step);
    Apply(b);
  }
}

}  // namespace lurk
