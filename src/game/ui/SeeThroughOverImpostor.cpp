/*
 * Fades marked interface pieces while the player's figure is behind them. Mark registers a piece
 * with the nearest owner above it, and Start looks up the figure. LateUpdate then projects the
 * figure's box to the screen once per frame, compares it with each piece's rectangle and moves
 * that piece's group alpha a step towards ghost or full. Pieces are held as plain pointers, so
 * they must live as long as this component keeps updating.
 */
#include "game/ui/SeeThroughOverImpostor.h"

#include <algorithm>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/PlayerController.h"

namespace lurk {

void SeeThroughOverImpostor::Mark(GameObject* faded, RectTransform* area) {
  if (faded == nullptr) return;
  auto* owner = faded->GetComponentInParent<SeeThroughOverImpostor>();
  if (owner == nullptr) return;
  Piece piece;
  piece.area = area != nullptr ? area : faded->GetComponent<RectTransform>();
  piece.group = faded->GetComponent<CanvasGroup>();
  if (piece.group == nullptr) {
    piece.group = faded->AddComponent<CanvasGroup>();
    piece.group->blocksRaycasts = true;  // taps go where they went before
  }
  if (piece.area != nullptr) owner->pieces_.push_back(piece);
}

bool SeeThroughOverImpostor::FigureBox(World& world, const glm::vec3& feet, glm::vec2 screen, glm::vec2& lo,
                                       glm::vec2& hi) {
  const Camera* camera = Camera::Main(world);
  if (camera == nullptr) return false;
  // The limits start inverted, so the first projected corner sets both of them.
  lo = glm::vec2(1e9f);
  hi = glm::vec2(-1e9f);
  // Walks the eight corners of a box 0.76 wide and deep and 1.3 high, standing on `feet`. All
  // eight are needed because perspective decides which of them end up outermost.
  for (const float x : {-kHalfWidth, kHalfWidth}) {
    for (const float y : {0.0f, kHeight}) {
      for (const float z : {-kHalfWidth, kHalfWidth}) {
        const glm::vec3 s = camera->WorldToScreenPoint(feet + glm::vec3(x, y, z), screen);
        // A corner level with the camera or behind it has no usable screen point, so the whole box
        // is given up.
        if (s.z <= 0.0f) return false;
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
      }
    }
  }
  // A box partly on the screen counts as in view. The outputs may have been written even when the
  // result is false, so callers must test it first.
  return hi.x > 0.0f && hi.y > 0.0f && lo.x < screen.x && lo.y < screen.y;
}

void SeeThroughOverImpostor::Start() {
  if (const PlayerController* player = scene().FindObjectOfType<PlayerController>(true))
    impostor_ = player->gameObject();
}

bool SeeThroughOverImpostor::StageInView() const {
  switch (GameStateManager::CurrentState()) {
    case GameState::Ready:
    case GameState::Play:
    case GameState::Pause:
    case GameState::WaitGameOver:
    case GameState::WaitComplete:
    case GameState::WaitReborn: return true;
    default: return false;
  }
}

void SeeThroughOverImpostor::LateUpdate() {
  // Only how the pieces look changes (never below what a tap still reaches): nothing to do while
  // nothing draws.
  if (pieces_.empty() || !world().drawing()) return;
  const UISystem* ui = UISystem::Find(world());
  const glm::vec2 screen = ui != nullptr ? ui->screenSize() : glm::vec2(0.0f);
  glm::vec2 lo(0.0f), hi(0.0f);
  const GameObject* impostor = impostor_.Get();
  // FigureBox comes last, after the cheaper checks, and `lo` and `hi` mean something only when it
  // succeeds.
  bool inView = impostor != nullptr && impostor->activeInHierarchy() && screen.x > 0 && screen.y > 0 &&
                StageInView() && FigureBox(world(), impostor->transform().position(), screen, lo, hi);
  if (inView) {
    const Canvas* canvas = GetComponent<Canvas>();
    // Converts the margin from reference units to pixels: at a scale factor of 2 the 12 units
    // become 24 pixels. Without a usable canvas scale the factor is 1.
    const float margin =
        kMargin * (canvas != nullptr && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f);
    lo -= margin;
    hi += margin;
  }
  // Unscaled time lets the fades go on while game time is slowed or stopped.
  const float dt = world().time().unscaledDeltaTime;
  for (const Piece& piece : pieces_) {
    bool over = false;
    if (inView && piece.area->gameObject()->activeInHierarchy()) {
      glm::vec2 a(1e9f), b(-1e9f);
      for (const glm::vec3& c : piece.area->CanvasCorners()) {
        a = glm::min(a, glm::vec2(c));
        b = glm::max(b, glm::vec2(c));
      }
      // The two boxes must overlap on both axes; merely touching edges do not count.
      over = a.x < hi.x && b.x > lo.x && a.y < hi.y && b.y > lo.y;
    }
    float& alpha = piece.group->alpha;
    if (!piece.area->gameObject()->activeInHierarchy()) {
      alpha = 1.0f;  // hidden: shown again as drawn, and faded at once if it comes up over the figure
    } else if (over) {
      // Alpha covers 0.78 in 0.12 s, or 6.5 per second, so a 0.02 s frame takes off 0.13. The
      // clamp stops it at 0.22, and a change of direction continues from the current value.
      alpha = std::max(kSeeThrough, alpha - dt * (1.0f - kSeeThrough) / kFadeOutSeconds);
    } else {
      // The way back runs at 2.6 per second, or 0.052 in a 0.02 s frame, and stops at 1.
      alpha = std::min(1.0f, alpha + dt * (1.0f - kSeeThrough) / kFadeInSeconds);
    }
  }
}

}  // namespace lurk
