// A crew member's KILL button, on a screen canvas of its own under the member (so it goes with the
// member into and out of the pool): a red disc of 150 reference units (about 57 dp) with a white
// ring and the strike icon, inside a larger invisible touch area (210 units, about 80 dp). It sits
// under the shared interface, which takes taps first.
//
// KillButtonPlacer keeps it where a thumb can hit it: when the button appears it is put beside
// its crew member, across the impostor's way to it, clear of the impostor, the other KILL
// buttons, the item buttons and the top strip, and then it stays still on the screen. It only
// moves again when the impostor would come under its picture or the member has walked far from
// it, and then it glides to its new place.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"

namespace lurk {

class Button;
class Canvas;
class Character;
class GameObject;
class RectTransform;
class Scene;

class KillButtonPlacer : public Component {
 public:
  static constexpr float kPicture = 150.0f;  // reference units (1080 × 1920)
  static constexpr float kTouch = 210.0f;
  static constexpr float kBeside = 135.0f;           // from the member's middle to the button's centre
  static constexpr float kImpostorRoom = 170.0f;     // placed at least this far from the impostor's middle
  static constexpr float kImpostorOverlap = 115.0f;  // the impostor under the picture: move it
  static constexpr float kMaxDrift = 400.0f;         // the member walked this far from its button: move it
  static constexpr float kGlideSeconds = 0.12f;
  static constexpr int kSortingOrder = -10;  // under the shared interface

  Character* owner = nullptr;
  Transform* impostor = nullptr;  // found on the scene when unset
  RectTransform* button = nullptr;
  Canvas* canvas = nullptr;

  // Builds the canvas, the button and this placer under `member`; returns the button (hidden).
  static Button* Build(Scene& scene, GameObject& member, Character* owner);

  // Where the button is now, in screen pixels (y up), as of the last frame.
  glm::vec2 ScreenPosition() const;
  bool shown() const;
  // Times the button has moved since it appeared (a hop or glide counts once).
  int moves() const { return moves_; }

  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool Project(const glm::vec3& world, glm::vec2 screen, glm::vec2& out) const;
  float Penalty(glm::vec2 at, glm::vec2 impostor, glm::vec2 screen, float scale) const;
  glm::vec2 Choose(glm::vec2 member, glm::vec2 impostor, glm::vec2 screen, float scale) const;

  bool wasShown_ = false;
  glm::vec2 at_{0.0f};    // screen pixels
  glm::vec2 from_{0.0f};  // a glide's start
  glm::vec2 to_{0.0f};
  float glide_ = 1.0f;  // 0 … 1 through the current glide
  int moves_ = 0;
};

}  // namespace lurk
