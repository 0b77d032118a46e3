// Keeps the follow camera over the stage: after the rig has followed the impostor, the rig is
// moved back so that the view's sides (at the impostor's row) and its near and far edges (the far
// one below the top strip of the interface) stay within the stage's floors plus a narrow strip of
// the outside. The view's right side is the left edge of the item buttons' column: what lies under
// the buttons is not the view, and the impostor is kept left of them (never under VENT at the east
// wall). A stage narrower than the view is centred in it; one shallower than the view keeps its near
// edge at the bottom of the screen, the rest of the outside showing under the top strip. Only while
// a stage is being played: the main screen and the shop keep their own framing.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class Camera;

class CameraBounds : public Component {
 public:
  static constexpr float kOutsideStrip = 1.0f;    // metres of the outside the view may show
  static constexpr float kViewTop = 0.8f;         // fraction of the screen height below the top HUD (phone)
  static constexpr float kTopStrip = 384.0f;      // the top HUD's height, reference units (0.2 of 1920)
  static constexpr float kSideRow = 0.45f;        // the screen row the impostor stands about on
  static constexpr float kItemColumn = 0.74f;     // fraction of the screen width where the item buttons begin
  static constexpr float kImpostorMargin = 0.6f;  // the impostor keeps this far inside the view's sides

  Camera* camera = nullptr;  // the follow camera under the rig

  // The floors' extent on the ground (x, z), from the stage root the loader made.
  void FitStage(const GameObject& stageRoot);
  void Clear() { valid_ = false; }
  bool valid() const { return valid_; }
  glm::vec2 min() const { return min_; }
  glm::vec2 max() const { return max_; }

  // The follow camera's vertical view for a screen: a phone's (`portrait`) on any portrait screen;
  // narrower on a landscape window, which shows far more of the stage across, so that the figures
  // keep about the size they have on a phone instead of shrinking to specks.
  static float FieldOfViewFor(glm::vec2 screen, float portrait);
  // The screen row (a fraction of the height) under the top HUD: kViewTop on a 9:16 phone, lower on
  // a landscape window, where the HUD's strip takes a larger share of the height.
  static float ViewTopFor(glm::vec2 screen);

  // The rig position nearest `wanted` that keeps the view inside, for a screen of `screen` pixels.
  glm::vec3 Clamp(glm::vec3 wanted, glm::vec2 screen) const;

  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void OnStateChanged(GameState current, GameState last, const Payload& data);

  bool valid_ = false;
  bool active_ = false;
  float portraitFieldOfView_ = -1.0f;  // the camera's own, taken when first seen
  glm::vec2 min_{0.0f}, max_{0.0f};
};

}  // namespace lurk
