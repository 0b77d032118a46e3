// The floating joystick: the finger's first touch is its anchor and the drag from there gives the
// walking direction. Turns the touch layer's fingers into Speed (0 stand, 1 walk) and Director (a
// horizontal direction, y = 0) for the impostor; on a keyboard WASD or the arrows do the same; follows the
// game state and the map popup to switch itself on and off. One per main scene, reached through `instance`.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/input/ScreenCamera.h"
#include "engine/input/ScreenDepth.h"
#include "engine/object/Component.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"
#include "game/core/WorldState.h"
#include "game/gameplay/JoystickImage.h"

namespace lurk {

struct Finger;

class InputManager : public Component {
 public:
  // What this class keeps for the current world (see WorldState.h).
  struct State {
    InputManager* instance = nullptr;
    std::function<void()> OnTapHandle{};
    std::function<void()> OnTouchDown{};
    std::function<void()> OnTouchUp{};
  };
  static constexpr WorldField<State, &State::instance> instance{};
  static constexpr WorldField<State, &State::OnTapHandle> OnTapHandle{};
  static constexpr WorldField<State, &State::OnTouchDown> OnTouchDown{};
  static constexpr WorldField<State, &State::OnTouchUp> OnTouchUp{};

  static glm::vec3 Director() { return instance != nullptr ? instance->director : glm::vec3(0.0f); }
  static float Speed() { return instance != nullptr ? instance->speed : 0.0f; }

  JoystickImage dragAnchorImg{glm::vec3(0.0f, -3.0f, 0.0f), 0.5f};
  JoystickImage dragPointImg{glm::vec3(0.0f, -3.0f, 0.0f), 0.8f};
  JoystickImage* dragAnchorTf = &dragAnchorImg;
  JoystickImage* dragPointTf = &dragPointImg;
  glm::vec2 dragAnchorOriginal{0.0f};
  float dragDistance = 1.5f;
  ::lurk::ScreenDepth ScreenDepth;  // screen positions to points of the joystick plane
  glm::vec3 director{0.0f};
  float speed = 0.0f;
  float minSpeed = 0.0f;
  float dragAnchorImgAlpha = 0.0f;
  float dragPointImgAlpha = 0.0f;
  bool active = false;
  float fingerDelta = 0.0f;
  float lastFingerTapAge = 0.0f;

  // The camera that draws the joystick. Until one is given, a camera 10 units in front of the
  // joystick plane with a 60° view over the whole screen.
  void SetCamera(const ScreenCamera& camera);
  ScreenCamera JoystickCamera() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Keyboard walking (WASD or the arrows) while no finger is down.
  void Update() override;

  // Reset: release, then the joystick off (dead zone back to 0.2).
  void ResetJoystick();
  // Release: both images back at rest and invisible, no movement.
  void Release();
  // Arm: the joystick takes fingers; both images at rest, faint.
  void Arm();

  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);
  void OnMapShowHandle(const Payload& data);
  void OnMapShowLifelongHandle(const Payload& data);
  void OnMapHideHandle(const Payload& data);

  void OnFingerHeld(const Finger& finger);
  void OnFingerUp(const Finger& finger);
  void OnFingerDown(const Finger& finger);
  void OnFingerTap(const Finger& finger);

 private:
  void SetSpeed(float value);

  ScreenCamera camera_;
  bool cameraSet_ = false;
  bool keyboardWalking_ = false;
  int tapListener_ = 0, heldListener_ = 0, upListener_ = 0, downListener_ = 0;
};

}  // namespace lurk
