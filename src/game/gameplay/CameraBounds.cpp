#include "game/gameplay/CameraBounds.h"

#include <algorithm>
#include <cmath>

#include "engine/app/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/StageConfig.h"
#include "game/ui/InterfaceScale.h"

namespace lurk {

namespace {

bool IsFloor(const GameObject& go) { return go.name.rfind("Floor_", 0) == 0; }

// Where a screen point's ray meets the ground, or false when it looks above the horizon.
bool OnGround(const glm::mat4& screenToWorld, glm::vec2 pixel, glm::vec2 screen, glm::vec3& out) {
  const Ray ray = Camera::RayThrough(screenToWorld, pixel, screen);
  if (ray.direction.y > -1e-3f) return false;
  out = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  return true;
}

}  // namespace

void CameraBounds::FitStage(const GameObject& root) {
  valid_ = false;
  const Transform* geometry = root.transform().Find("Geometry");
  if (geometry == nullptr) return;
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const Transform* t : geometry->children()) {
    const GameObject& go = t->gameObject();
    const NavMeshSource* source = go.GetComponent<NavMeshSource>();
    if (source == nullptr || !IsFloor(go)) continue;
    // The four corners of the (possibly turned) floor.
    for (const float sx : {-0.5f, 0.5f}) {
      for (const float sz : {-0.5f, 0.5f}) {
        const glm::vec3 c =
            t->TransformPoint(source->center + glm::vec3(sx * source->size.x, 0, sz * source->size.z));
        lo = glm::min(lo, glm::vec2(c.x, c.z));
        hi = glm::max(hi, glm::vec2(c.x, c.z));
      }
    }
  }
  if (hi.x < lo.x) return;
  min_ = lo;
  max_ = hi;
  valid_ = true;
}

glm::vec3 CameraBounds::Clamp(glm::vec3 wanted, glm::vec2 screen) const {
  if (!valid_ || camera == nullptr || screen.x <= 0 || screen.y <= 0) return wanted;
  // What the view shows of the ground, as offsets from the rig (they do not change as the rig
  // slides): its sides at the impostor's height on the screen (the right one where the item
  // buttons begin), its near edge at the bottom and its far edge below the top strip.
  const glm::vec3 rig = transform()->position();
  const float column = screen.x * kItemColumn;
  glm::vec3 left, right, bottom, top, bottomLeft, bottomRight;
  const glm::mat4 view = camera->ScreenToWorldMatrix(screen);
  if (!OnGround(view, {0, screen.y * kSideRow}, screen, left) ||
      !OnGround(view, {column, screen.y * kSideRow}, screen, right) ||
      !OnGround(view, {screen.x * 0.5f, 0}, screen, bottom) ||
      !OnGround(view, {screen.x * 0.5f, screen.y * ViewTopFor(screen)}, screen, top) ||
      !OnGround(view, {0, 0}, screen, bottomLeft) || !OnGround(view, {column, 0}, screen, bottomRight))
    return wanted;
  glm::vec3 out = wanted;
  // Narrower than the view: centred. Shallower than the view: the near edge stays at the bottom of
  // the screen and the outside shows at the top, under the interface's strip.
  const float lowX = min_.x - kOutsideStrip - (left.x - rig.x);
  const float highX = max_.x + kOutsideStrip - (right.x - rig.x);
  out.x = lowX <= highX ? std::clamp(wanted.x, lowX, highX) : 0.5f * (lowX + highX);
  const float lowZ = min_.y - kOutsideStrip - (bottom.z - rig.z);
  const float highZ = max_.y + kOutsideStrip - (top.z - rig.z);
  out.z = lowZ <= highZ ? std::clamp(wanted.z, lowZ, highZ) : lowZ;
  // Whatever the stage, the impostor (where the rig wanted to be) stays in the view: the view's
  // sides are straight lines on the ground, through their bottom and middle points.
  const float rz = wanted.z - out.z;
  auto sideAt = [&](const glm::vec3& low, const glm::vec3& mid) {
    const float t = std::abs(mid.z - low.z) > 1e-4f ? (rz - (low.z - rig.z)) / (mid.z - low.z) : 0.0f;
    return glm::mix(low.x, mid.x, t) - rig.x;
  };
  const float leftAt = sideAt(bottomLeft, left) + kImpostorMargin;
  const float rightAt = sideAt(bottomRight, right) - kImpostorMargin;
  if (leftAt < rightAt) out.x = std::clamp(out.x, wanted.x - rightAt, wanted.x - leftAt);
  return out;
}

void CameraBounds::Start() {
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &CameraBounds::OnStateChanged));
  OnStateChanged(GameStateManager::CurrentState(), GameState::None, Payload());
}

void CameraBounds::OnDestroy() { GameStateManager::OnStateChanged.RemoveAllOf(this); }

void CameraBounds::OnStateChanged(GameState current, GameState /*last*/, const Payload& /*data*/) {
  switch (current) {
    case GameState::Ready:
    case GameState::Play:
      // The stage is built by Ready; a stage found late (a test, a debug jump) is taken then.
      if (!valid_ || current == GameState::Ready) {
        if (const StageConfig* stage = scene().FindObjectOfType<StageConfig>())
          FitStage(*stage->gameObject());
      }
      active_ = true;
      break;
    case GameState::Pause:
    case GameState::WaitGameOver:
    case GameState::WaitComplete:
    case GameState::GameOver:
    case GameState::Complete:
    case GameState::WaitReborn:
    case GameState::RebornContinue:
    case GameState::RebornCheckPoint: break;  // the stage stays in view as it was
    default:
      active_ = false;
      Clear();
      break;
  }
}

float CameraBounds::ViewTopFor(glm::vec2 screen) {
  if (screen.y <= 0) return kViewTop;
  const float scale = Canvas::ScaleFor(screen, Canvas::kReferenceResolution, InterfaceMatchFor(screen));
  return std::clamp(1.0f - kTopStrip * scale / screen.y, 0.5f, kViewTop);
}

float CameraBounds::FieldOfViewFor(glm::vec2 screen, float portrait) {
  constexpr float kSquare = 0.75f;    // up to this width over height the phone's view holds
  constexpr float kWide = 1.6f;       // from here on the narrowest view
  constexpr float kWideShare = 0.6f;  // of the phone view's height (as the tangent of its half angle)
  if (screen.x <= 0 || screen.y <= 0) return portrait;
  const float t = std::clamp((screen.x / screen.y - kSquare) / (kWide - kSquare), 0.0f, 1.0f);
  const float half = glm::radians(0.5f * portrait);
  const float narrow = 2.0f * glm::degrees(std::atan(std::tan(half) * kWideShare));
  return glm::mix(portrait, narrow, t);
}

void CameraBounds::LateUpdate() {
  const UISystem* ui = UISystem::Find(world());
  const glm::vec2 screen = ui != nullptr ? ui->screenSize() : glm::vec2(540.0f, 960.0f);
  if (camera != nullptr) {
    if (portraitFieldOfView_ < 0.0f) portraitFieldOfView_ = camera->fieldOfView;
    camera->fieldOfView = FieldOfViewFor(screen, portraitFieldOfView_);
  }
  if (!active_ || !valid_) return;
  const glm::vec3 at = transform()->position();
  const glm::vec3 kept = Clamp(at, screen);
  if (kept != at) transform()->SetPosition(kept);
}

}  // namespace lurk
