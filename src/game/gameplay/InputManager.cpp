/*
 * Turns fingers and keys into the `speed` and `director` that the static accessors hand out.
 * OnFingerHeld projects a drag onto the joystick plane, limits it and derives the direction, while
 * Update does the same job for keys when no finger is down. Both need the Play state and `active`,
 * which the game-state callback and the map events switch. Awake must come before any release or
 * arming, because it saves the images' alphas and rest position that those steps overwrite or use.
 */
#include "game/gameplay/InputManager.h"

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"

namespace lurk {

namespace {
// Taps in the bottom-left corner belong to the interface there.
constexpr float kTapDeadCorner = 80.0f;
}  // namespace

void InputManager::SetCamera(const ScreenCamera& camera) {
  camera_ = camera;
  cameraSet_ = true;
}

ScreenCamera InputManager::JoystickCamera() const {
  // Until SetCamera has been called, a default camera is used, with its viewport stretched to the
  // touch screen's size if that service exists.
  if (cameraSet_) return camera_;
  ScreenCamera c;
  if (TouchInput* input = world().GetService<TouchInput>()) {
    c.viewport = glm::vec4(0.0f, 0.0f, input->screenSize.x, input->screenSize.y);
  }
  return c;
}

void InputManager::Awake() {
  instance = this;
  dragAnchorTf = &dragAnchorImg;
  dragPointTf = &dragPointImg;
  // Saved before the state callback is registered, since Release and Arm overwrite the alphas;
  // OnFingerHeld restores these values during a drag.
  dragAnchorImgAlpha = dragAnchorImg.alpha;
  dragPointImgAlpha = dragPointImg.alpha;
  // Never removed: the joystick follows the game for its whole life.
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &InputManager::GameStateManager_OnStateChanged));
  // The rest position is centred horizontally and keeps only the anchor's own height; both images
  // return to it.
  dragAnchorOriginal = glm::vec2(0.0f, dragAnchorTf->anchoredPosition().y);
}

void InputManager::Start() {
  TouchInput& input = TouchInput::Of(world());
  // The returned ids are kept because OnDestroy needs them to remove the lambdas. These listeners
  // last from Start to OnDestroy, whether or not the component is enabled.
  tapListener_ = input.OnFingerTap.Add([this](const Finger& f) { OnFingerTap(f); });
  heldListener_ = input.OnFingerUpdate.Add([this](const Finger& f) { OnFingerHeld(f); });
  upListener_ = input.OnFingerUp.Add([this](const Finger& f) { OnFingerUp(f); });
  downListener_ = input.OnFingerDown.Add([this](const Finger& f) { OnFingerDown(f); });
  // Stays registered while the component is disabled, unlike the OnEnable one, so opening the map
  // still resets the joystick then.
  RegisterListener(this, EventID::OnMapShow, EventCallback(this, &InputManager::OnMapShowLifelongHandle));
}

void InputManager::OnEnable() {
  RegisterListener(this, EventID::OnMapShow, EventCallback(this, &InputManager::OnMapShowHandle));
  RegisterListener(this, EventID::OnMapHide, EventCallback(this, &InputManager::OnMapHideHandle));
}

void InputManager::OnDisable() {
  RemoveListener(this, EventID::OnMapShow, EventCallback(this, &InputManager::OnMapShowHandle));
  RemoveListener(this, EventID::OnMapHide, EventCallback(this, &InputManager::OnMapHideHandle));
}

void InputManager::OnDestroy() {
  if (TouchInput* input = world().GetService<TouchInput>()) {
    input->OnFingerTap.Remove(tapListener_);
    input->OnFingerUpdate.Remove(heldListener_);
    input->OnFingerUp.Remove(upListener_);
    input->OnFingerDown.Remove(downListener_);
  }
  RemoveListener(this, EventID::OnMapShow, EventCallback(this, &InputManager::OnMapShowLifelongHandle));
  // Takes back Awake's registration, so the list holds no callback to a destroyed component.
  GameStateManager::OnStateChanged.RemoveAllOf(this);
  // Cleared only if it still points here, so a manager that has since taken over stays reachable.
  if (instance == this) instance = nullptr;
}

void InputManager::SetSpeed(float value) {
  // Held fingers and keys set the speed repeatedly; the early return limits the log to real
  // changes.
  if (value == speed) return;
  speed = value;
  Log::Debugf("[InputManager] Speed {}", speed);
}

void InputManager::Release() {
  dragAnchorTf->SetAnchoredPosition(dragAnchorOriginal);
  dragPointTf->SetAnchoredPosition(dragAnchorOriginal);
  dragAnchorImg.alpha = 0.0f;
  dragPointImg.alpha = 0.0f;
  lastFingerTapAge = 0.0f;
  director = glm::vec3(0.0f);
  SetSpeed(0.0f);
  // Runs on every release, including those caused by a pause, a reset or the map, not just when a
  // finger lifts.
  if (OnTouchUp) OnTouchUp();
}

void InputManager::ResetJoystick() {
  Release();
  minSpeed = 0.2f;
  active = false;
  director = glm::vec3(0.0f);
}

void InputManager::Arm() {
  active = true;
  dragAnchorTf->SetAnchoredPosition(dragAnchorOriginal);
  dragPointTf->SetAnchoredPosition(dragAnchorOriginal);
  dragAnchorImg.alpha = 0.2f;
  dragPointImg.alpha = 0.2f;
}

void InputManager::GameStateManager_OnStateChanged(GameState current, GameState /*last*/,
                                                   const Payload& /*data*/) {
  // Init resets and then arms, so it ends switched on. Pause only releases: `active` keeps its
  // value, and the Play checks block input meanwhile.
  switch (current) {
    case GameState::Idle: ResetJoystick(); break;
    case GameState::Init:
      ResetJoystick();
      Arm();
      break;
    case GameState::LoadGame: Arm(); break;
    case GameState::Pause: Release(); break;
    default: break;
  }
}

void InputManager::OnMapShowHandle(const Payload& /*data*/) { ResetJoystick(); }
void InputManager::OnMapShowLifelongHandle(const Payload& /*data*/) { ResetJoystick(); }
// Only switches input back on; the images stay invisible until a drag restores their alphas.
void InputManager::OnMapHideHandle(const Payload& /*data*/) { active = true; }

void InputManager::OnFingerHeld(const Finger& finger) {
  if (GameStateManager::CurrentState() != GameState::Play || !active) return;
  const ScreenCamera cam = JoystickCamera();
  glm::vec3 start, current;
  if (!ScreenDepth.TryConvert(cam, finger.startScreenPosition, start) ||
      !ScreenDepth.TryConvert(cam, finger.screenPosition, current)) {
    return;  // the camera does not see the joystick plane
  }
  TweenManager& tweens = world().tweens();
  // A tween still running on the point would compete with the position set below.
  tweens.Kill(static_cast<const void*>(dragPointTf));
  dragPointImg.alpha = dragPointImgAlpha;

  const glm::vec3 offset = current - start;
  const float d = glm::length(offset);
  // Shortens a long drag to the limit but keeps its direction: a drag of 3 with a limit of 1.5 is
  // halved. The zero test avoids dividing by zero if the limit itself is 0.
  if (d >= dragDistance) {
    current = start + (d > 0.0f ? offset / d : glm::vec3(0.0f)) * dragDistance;
  }
  dragPointTf->position = current;

  // The direction is taken before the anchor follows the finger.
  const glm::vec3 p = dragPointTf->position;
  const glm::vec3 a = dragAnchorTf->position;
  // Dead zone: at 0.2 and 1.5, drags under 0.3 stand still. `director` keeps its last value here,
  // so readers must look at the speed too.
  if (d < minSpeed * dragDistance) {
    SetSpeed(0.0f);
    return;
  }
  SetSpeed(1.0f);
  // The joystick plane's y becomes z on the ground, and y stays 0. The vector is not normalized:
  // with the anchor at the start point, a drag of (1.2, 0.9) gives (1.2, 0, 0.9), of length 1.5.
  director = glm::vec3(p.x - a.x, 0.0f, p.y - a.y);
  tweens.Kill(static_cast<const void*>(dragAnchorTf));
  dragAnchorTf->position = start;
  dragAnchorImg.alpha = dragAnchorImgAlpha;
}

void InputManager::Update() {
  const TouchInput* input = world().GetService<TouchInput>();
  if (input == nullptr) return;
  glm::vec3 keys(0.0f);
  // Any finger on the screen overrules the keys.
  if (GameStateManager::CurrentState() == GameState::Play && active && input->fingers().empty()) {
    const auto held = [input](InputKey a, InputKey b) { return input->GetKey(a) || input->GetKey(b); };
    keys.x = (held(InputKey::D, InputKey::Right) ? 1.0f : 0.0f) -
             (held(InputKey::A, InputKey::Left) ? 1.0f : 0.0f);
    keys.z =
        (held(InputKey::W, InputKey::Up) ? 1.0f : 0.0f) - (held(InputKey::S, InputKey::Down) ? 1.0f : 0.0f);
  }
  // Opposite keys cancel out, so the normalize below never receives a zero vector. W with D gives
  // about (1.06, 0, 1.06).
  if (keys.x != 0.0f || keys.z != 0.0f) {
    // A full drag's length, so keys walk exactly as the joystick pushed to its edge does.
    director = glm::normalize(keys) * dragDistance;
    keyboardWalking_ = true;
    SetSpeed(1.0f);
  } else if (keyboardWalking_) {
    // Runs once after key walking ends. Without the flag, Update would zero the speed of a finger
    // drag on every frame.
    keyboardWalking_ = false;
    director = glm::vec3(0.0f);
    SetSpeed(0.0f);
  }
}

void InputManager::OnFingerUp(const Finger& /*finger*/) { Release(); }

void InputManager::OnFingerDown(const Finger& /*finger*/) {
  if (OnTouchDown) OnTouchDown();
}

void InputManager::OnFingerTap(const Finger& finger) {
  if (GameStateManager::CurrentState() != GameState::Play || !active) return;
  // Both coordinates must be under 80 to be ignored; a tap at (79, 200) still counts.
  if (finger.screenPosition.x < kTapDeadCorner && finger.screenPosition.y < kTapDeadCorner) return;
  if (OnTapHandle) OnTapHandle();
}

}  // namespace lurk
