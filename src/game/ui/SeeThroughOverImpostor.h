// Interface over the stage that the impostor walks under turns see-through, as a player expects on
// a phone: the toasts, the first game's hint line, the stage name and the counters along the top
// each fade to a ghost of themselves while the impostor's figure is behind them, and come back
// when it leaves. One of these sits on the interface's canvas; builders mark the pieces with
// Mark(). Each marked piece fades a canvas group of its own (made for it), so the piece's own
// fades (a toast sliding in, the stage name going) keep working and multiply with this one.
// Only while a stage is in view; on the menus everything stays as drawn.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace lurk {

class CanvasGroup;
class World;
class GameObject;
class RectTransform;

class SeeThroughOverImpostor : public Component {
 public:
  static constexpr float kSeeThrough = 0.22f;      // what is left of a piece over the impostor
  static constexpr float kFadeOutSeconds = 0.12f;  // quick: the figure must not stay hidden
  static constexpr float kFadeInSeconds = 0.3f;
  static constexpr float kMargin = 12.0f;  // reference units round the figure that count as over it
  // The figure's box on the ground: half its width (fins, hat brims) and its height with the lure.
  static constexpr float kHalfWidth = 0.38f;
  static constexpr float kHeight = 1.3f;

  // Fades `faded` (its own canvas group, made when missing) while `area` (default: faded's own
  // rectangle) lies over the impostor. `faded` must not carry a group someone else animates.
  // Does nothing when no SeeThroughOverImpostor is above `faded`.
  static void Mark(GameObject* faded, RectTransform* area = nullptr);

  // The impostor's box on the screen (pixels, y up: min, max); false when it is not in view.
  static bool FigureBox(World& world, const glm::vec3& feet, glm::vec2 screen, glm::vec2& lo, glm::vec2& hi);

  void Start() override;
  void LateUpdate() override;

 private:
  struct Piece {
    RectTransform* area = nullptr;
    CanvasGroup* group = nullptr;
  };
  bool StageInView() const;
  std::vector<Piece> pieces_;
  Ref<GameObject> impostor_;
};

}  // namespace lurk
