#include "game/look/KillButton.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/PlayerController.h"
#include "game/screens/InGameItems.h"
#include "game/ui/InterfaceScale.h"

namespace lurk {

namespace {

constexpr float kMiddle = 0.6f;      // a figure's middle, metres above its feet
constexpr float kEdge = 115.0f;      // from the screen's edges to the button's centre, reference units
constexpr float kTopStrip = 480.0f;  // the pause button, coins and counters, to the button's centre

// The buttons shown this frame, so two of them never sit on each other.
std::vector<const KillButtonPlacer*>& Shown() {
  static std::vector<const KillButtonPlacer*> shown = [] {
    std::vector<const KillButtonPlacer*> v;
    v.reserve(32);
    return v;
  }();
  return shown;
}

RectTransform* Rect(GameObject* go, glm::vec2 size) {
  auto* r = go->AddComponent<RectTransform>();
  r->sizeDelta = size;
  return r;
}

}  // namespace

Button* KillButtonPlacer::Build(Scene& scene, GameObject& member, Character* owner) {
  GameObject* layer = scene.CreateGameObject("KillButton", &member.transform());
  auto* canvas = layer->AddComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = kSortingOrder;

  GameObject* btn = scene.CreateGameObject("BtnAttack", &layer->transform());
  RectTransform* rt = Rect(btn, {kTouch, kTouch});
  rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};  // placed in screen units from the bottom left
  // The touch area: larger than the picture, invisible.
  Image* touch = btn->AddComponent<Image>();
  touch->sprite = ProceduralSprites::Disc(128);
  touch->color = {1, 1, 1, 0};
  GameObject* ring = scene.CreateGameObject("Ring", &btn->transform());
  Rect(ring, {kPicture + 10, kPicture + 10});
  Image* ringImage = ring->AddComponent<Image>();
  ringImage->sprite = ProceduralSprites::Disc(128);
  ringImage->color = {1, 1, 1, 0.95f};
  ringImage->raycastTarget = false;
  GameObject* disc = scene.CreateGameObject("Disc", &btn->transform());
  Rect(disc, {kPicture - 6, kPicture - 6});
  Image* discImage = disc->AddComponent<Image>();
  discImage->sprite = ProceduralSprites::Disc(128);
  discImage->color = {0.88f, 0.1f, 0.16f, 1.0f};
  discImage->raycastTarget = false;
  GameObject* mark = scene.CreateGameObject("Mark", &btn->transform());
  Rect(mark, {76, 76});
  Image* markImage = mark->AddComponent<Image>();
  markImage->sprite = ProceduralSprites::Icon("attack", 64);
  markImage->raycastTarget = false;
  Button* button = btn->AddComponent<Button>();
  button->targetGraphic = discImage;  // the picture darkens under the thumb
  btn->SetActive(false);

  auto* placer = layer->AddComponent<KillButtonPlacer>();
  placer->owner = owner;
  placer->button = rt;
  placer->canvas = canvas;
  return button;
}

bool KillButtonPlacer::shown() const {
  return button != nullptr && button->gameObject()->activeInHierarchy();
}

glm::vec2 KillButtonPlacer::ScreenPosition() const { return at_; }

void KillButtonPlacer::Start() {
  if (impostor == nullptr) {
    if (PlayerController* player = scene().FindObjectOfType<PlayerController>(true))
      impostor = player->transform();
  }
}

void KillButtonPlacer::OnDisable() {
  if (wasShown_) std::erase(Shown(), this);
  wasShown_ = false;
}

bool KillButtonPlacer::Project(const glm::vec3& world, glm::vec2 screen, glm::vec2& out) const {
  Camera* camera = Camera::Main(this->world());
  if (camera == nullptr) return false;
  const glm::vec3 s = camera->WorldToScreenPoint(world, screen);
  if (s.z <= 0.0f) return false;
  out = glm::vec2(s);
  return true;
}

// How badly a spot is placed: 0 when clear of the impostor, the screen's edges, the top strip,
// the item buttons and the other shown buttons.
float KillButtonPlacer::Penalty(glm::vec2 at, glm::vec2 impostorAt, glm::vec2 screen, float scale) const {
  float penalty = 0.0f;
  if (glm::distance(at, impostorAt) < kImpostorRoom * scale) penalty += 1000.0f;
  const float edge = kEdge * scale;
  if (at.x < edge || at.y < edge || at.x > screen.x - edge || at.y > screen.y - kTopStrip * scale)
    penalty += 100.0f;
  // The whole touch area clear of the item buttons' column.
  const float r = 0.5f * kTouch * scale;
  const ItemColumn items = ItemColumnFor(screen.y / scale);
  if (at.x + r > screen.x - items.width() * scale && at.y + r > items.bottom() * scale &&
      at.y - r < items.top() * scale)
    penalty += 100.0f;
  for (const KillButtonPlacer* other : Shown()) {
    if (other != this && glm::distance(at, other->at_) < kPicture * scale) penalty += 10.0f;
  }
  return penalty;
}

// Beside the member, across the impostor's way to it (the impostor walks at the member, so the
// side stays clear as they close in), the upper side first; then further round. The least badly
// placed spot when none is clear.
glm::vec2 KillButtonPlacer::Choose(glm::vec2 member, glm::vec2 impostorAt, glm::vec2 screen,
                                   float scale) const {
  glm::vec2 away = member - impostorAt;
  const float len = glm::length(away);
  away = len > 1.0f ? away / len : glm::vec2(0.0f, 1.0f);
  const float base = std::atan2(away.y, away.x);
  // Which side of the way is up the screen.
  const float up = glm::vec2(-away.y, away.x).y >= 0.0f ? 1.0f : -1.0f;
  const float beside = kBeside * scale;
  constexpr float kHalfPi = 1.5707963f;
  const float turns[] = {
      up * kHalfPi,         -up * kHalfPi, up * kHalfPi * 0.6f, -up * kHalfPi * 0.6f, up * kHalfPi * 1.4f,
      -up * kHalfPi * 1.4f, 0.0f,          2.0f * kHalfPi};
  glm::vec2 best = member + beside * glm::vec2(std::cos(base + turns[0]), std::sin(base + turns[0]));
  float bestPenalty = 1e9f;
  for (const float reach : {1.0f, 1.4f, 1.9f, 2.6f}) {
    for (const float turn : turns) {
      const glm::vec2 at = member + beside * reach * glm::vec2(std::cos(base + turn), std::sin(base + turn));
      const float penalty = Penalty(at, impostorAt, screen, scale);
      if (penalty == 0.0f) return at;
      if (penalty < bestPenalty) {
        bestPenalty = penalty;
        best = at;
      }
    }
  }
  const float edge = kEdge * scale;
  best.x = std::clamp(best.x, edge, std::max(edge, screen.x - edge));
  best.y = std::clamp(best.y, edge, std::max(edge, screen.y - kTopStrip * scale));
  // Still on the item buttons: just left of their column, if the impostor is not there.
  const glm::vec2 left(screen.x - (ItemColumnFor(screen.y / scale).width() + 0.5f * kTouch) * scale, best.y);
  if (Penalty(best, impostorAt, screen, scale) >= 100.0f && Penalty(left, impostorAt, screen, scale) < 100.0f)
    best = left;
  return best;
}

void KillButtonPlacer::LateUpdate() {
  std::vector<const KillButtonPlacer*>& shownList = Shown();
  const bool isShown = shown();
  if (!isShown) {
    if (wasShown_) std::erase(shownList, this);
    wasShown_ = false;
    return;
  }
  const UISystem* ui = UISystem::Find(world());
  const glm::vec2 screen = ui != nullptr ? ui->screenSize() : glm::vec2(540.0f, 960.0f);
  canvas->matchWidthOrHeight = InterfaceMatchFor(screen);  // as the shared interface scales
  const float scale = Canvas::ScaleFor(screen, canvas->referenceResolution, canvas->matchWidthOrHeight);
  glm::vec2 member(0.0f), impostorAt(-1e4f);
  if (owner == nullptr || !Project(owner->transform()->position() + glm::vec3(0, kMiddle, 0), screen, member))
    return;
  if (impostor != nullptr) Project(impostor->position() + glm::vec3(0, kMiddle, 0), screen, impostorAt);
  if (!wasShown_) {
    // Just offered: put down beside the member and keep still from here on.
    at_ = from_ = to_ = Choose(member, impostorAt, screen, scale);
    glide_ = 1.0f;
    moves_ = 0;
    wasShown_ = true;
    shownList.push_back(this);
  } else if (glide_ >= 1.0f && (glm::distance(at_, impostorAt) < kImpostorOverlap * scale ||
                                glm::distance(at_, member) > kMaxDrift * scale)) {
    from_ = at_;
    to_ = Choose(member, impostorAt, screen, scale);
    glide_ = 0.0f;
    ++moves_;
  }
  if (glide_ < 1.0f) {
    glide_ = std::min(1.0f, glide_ + world().time().unscaledDeltaTime / kGlideSeconds);
    const float t = glide_ * glide_ * (3.0f - 2.0f * glide_);
    at_ = glm::mix(from_, to_, t);
  }
  button->anchoredPosition = at_ / scale;
}

}  // namespace lurk
