// The touch layer of a World: raw touches, mouse presses and keys (from SDL or a script) go in,
// and each frame, before any Update, it tells its listeners about every finger: down, held (every
// frame while it touches), up, and tap (a short press that barely moved). Keys are read as
// "pressed this frame" or "held". One per World, installed on first use.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Finger.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputKey.h"

namespace lurk {

class World;

class TouchInput {
 public:
  // The World's touch layer; installed (service and frame system) the first time it is asked for.
  static TouchInput& Of(World& world);

  // Raw input, applied at the start of the next frame in the order given.
  void BeginFinger(std::int64_t index, glm::vec2 screen);
  void MoveFinger(std::int64_t index, glm::vec2 screen);
  void EndFinger(std::int64_t index, glm::vec2 screen);
  void EndFinger(std::int64_t index);  // where it last was
  void PressKey(InputKey key);
  void ReleaseKey(InputKey key);

  // Runs the notifications for one frame of `unscaledDelta` seconds (the frame system calls it).
  void Process(float unscaledDelta);

  InputEvent<const Finger&> OnFingerDown;
  InputEvent<const Finger&> OnFingerUpdate;  // every frame while the finger touches
  InputEvent<const Finger&> OnFingerUp;
  InputEvent<const Finger&> OnFingerTap;

  const std::vector<Finger>& fingers() const { return fingers_; }
  const Finger* FindFinger(std::int64_t index) const;
  bool IsTouching(std::int64_t index) const { return FindFinger(index) != nullptr; }

  bool GetKey(InputKey key) const { return keys_[Slot(key)].held; }
  bool GetKeyDown(InputKey key) const { return keys_[Slot(key)].down; }
  bool GetKeyUp(InputKey key) const { return keys_[Slot(key)].up; }
  // Escape or the Android back key, pressed this frame.
  bool BackKeyDown() const { return GetKeyDown(InputKey::Escape) || GetKeyDown(InputKey::AndroidBack); }
  // Virtual buttons by name ("Jump" = Space); unknown names read as not pressed.
  bool GetButtonDown(std::string_view name) const;
  bool GetButton(std::string_view name) const;

  glm::vec2 screenSize{540.0f, 960.0f};  // pixels; the window keeps it up to date
  float tapSeconds = 0.25f;              // a tap lasts at most this long...
  float tapMovement = 25.0f;             // ...and never strays farther than this many pixels

 private:
  enum class RawKind : std::uint8_t { Down, Move, Up, UpInPlace, KeyDown, KeyUp };
  struct Raw {
    RawKind kind;
    std::int64_t index;
    glm::vec2 position;
    InputKey key;
  };
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  static std::size_t Slot(InputKey key) { return static_cast<std::size_t>(key); }
  Finger* Find(std::int64_t index);

  std::vector<Raw> queue_;
  std::vector<Raw> working_;
  std::vector<Finger> fingers_;
  std::array<KeyState, static_cast<std::size_t>(InputKey::Count)> keys_{};
};

}  // namespace lurk
