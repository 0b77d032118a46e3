#include "engine/input/TouchInput.h"

#include <algorithm>
#include <memory>

#include "engine/app/World.h"

namespace lurk {

TouchInput& TouchInput::Of(World& world) {
  if (TouchInput* existing = world.GetService<TouchInput>()) return *existing;
  TouchInput* input = world.AddOwnedService(std::make_unique<TouchInput>());
  input->queue_.reserve(32);
  input->working_.reserve(32);
  input->fingers_.reserve(10);
  // Early in the frame's event phase: scripts and the window feed it first (lower orders).
  world.AddSystem(
      FramePhase::Events, [input](World& w) { input->Process(w.time().unscaledDeltaTime); }, 100);
  return *input;
}

void TouchInput::BeginFinger(std::int64_t index, glm::vec2 screen) {
  queue_.push_back({RawKind::Down, index, screen, InputKey::Count});
}
void TouchInput::MoveFinger(std::int64_t index, glm::vec2 screen) {
  queue_.push_back({RawKind::Move, index, screen, InputKey::Count});
}
void TouchInput::EndFinger(std::int64_t index, glm::vec2 screen) {
  queue_.push_back({RawKind::Up, index, screen, InputKey::Count});
}
void TouchInput::EndFinger(std::int64_t index) {
  queue_.push_back({RawKind::UpInPlace, index, glm::vec2(0.0f), InputKey::Count});
}
void TouchInput::PressKey(InputKey key) { queue_.push_back({RawKind::KeyDown, 0, glm::vec2(0.0f), key}); }
void TouchInput::ReleaseKey(InputKey key) { queue_.push_back({RawKind::KeyUp, 0, glm::vec2(0.0f), key}); }

Finger* TouchInput::Find(std::int64_t index) {
  for (Finger& f : fingers_) {
    if (f.index == index && !f.up) return &f;
  }
  return nullptr;
}

const Finger* TouchInput::FindFinger(std::int64_t index) const {
  return const_cast<TouchInput*>(this)->Find(index);
}

bool TouchInput::GetButtonDown(std::string_view name) const {
  return name == "Jump" && GetKeyDown(InputKey::Space);
}
bool TouchInput::GetButton(std::string_view name) const { return name == "Jump" && GetKey(InputKey::Space); }

void TouchInput::Process(float unscaledDelta) {
  // Fingers lifted last frame are gone; the others age and remember where they were.
  std::erase_if(fingers_, [](const Finger& f) { return f.up; });
  for (Finger& f : fingers_) {
    f.lastScreenPosition = f.screenPosition;
    f.age += std::max(0.0f, unscaledDelta);
    f.down = false;
  }
  for (KeyState& k : keys_) k.down = k.up = false;

  std::swap(queue_, working_);
  queue_.clear();
  for (const Raw& r : working_) {
    switch (r.kind) {
      case RawKind::KeyDown: {
        KeyState& k = keys_[Slot(r.key)];
        if (!k.held) k.down = true;
        k.held = true;
        break;
      }
      case RawKind::KeyUp: {
        KeyState& k = keys_[Slot(r.key)];
        if (k.held) k.up = true;
        k.held = false;
        break;
      }
      case RawKind::Down: {
        if (Finger* f = Find(r.index)) {  // a second down without an up: just a move
          f->screenPosition = r.position;
          break;
        }
        Finger f;
        f.index = r.index;
        f.screenPosition = f.startScreenPosition = f.lastScreenPosition = r.position;
        f.down = true;
        fingers_.push_back(f);
        break;
      }
      case RawKind::Move:
      case RawKind::Up:
      case RawKind::UpInPlace: {
        Finger* f = Find(r.index);
        if (f == nullptr) break;  // moves and lifts of unknown fingers are dropped
        if (r.kind != RawKind::UpInPlace) f->screenPosition = r.position;
        f->maxMovement = std::max(f->maxMovement, glm::length(f->screenPosition - f->startScreenPosition));
        if (r.kind != RawKind::Move) {
          f->up = true;
          f->tap = f->age <= tapSeconds && f->maxMovement <= tapMovement;
        }
        break;
      }
    }
  }
  working_.clear();

  // Listeners get a copy: they may feed new input, which only lands next frame. A finger lifted
  // this frame that was down before goes first, so that a new press under the same index (a quick
  // second click of the mouse) follows its release instead of being cut short by it.
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i].up && !fingers_[i].down) {
      const Finger f = fingers_[i];
      OnFingerUp.Raise(f);
      if (f.tap) OnFingerTap.Raise(f);
    }
  }
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i].down) {
      const Finger f = fingers_[i];
      OnFingerDown.Raise(f);
    }
  }
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    if (!fingers_[i].up) {
      const Finger f = fingers_[i];
      OnFingerUpdate.Raise(f);
    }
  }
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i].up && fingers_[i].down) {  // pressed and lifted within this frame
      const Finger f = fingers_[i];
      OnFingerUp.Raise(f);
      if (f.tap) OnFingerTap.Raise(f);
    }
  }
}

}  // namespace lurk
