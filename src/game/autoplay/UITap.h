// A player's tap on an interface element, through the screen: the finger goes down at the visible
// centre of the element (on screen and inside the window) and lifts a frame later, through the
// same touch layer the window's fingers and mouse feed. Whatever lies on top at that point takes
// the tap, so a tap is only made when the element itself (or one of its children) is what a
// finger there would hit. Scripted taps (tap-ui) and every press of the bot go through here.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace lurk {

class GameObject;
class World;

// Busy: the tapper's finger is still down from its last tap.
enum class UITapCheck { Ready, Missing, Hidden, NotInteractable, Covered, Busy };

struct TapAim {
  UITapCheck check = UITapCheck::Missing;
  glm::vec2 point{0.0f};            // screen pixels, y up
  const GameObject* hit = nullptr;  // what a finger at `point` hits (nullptr: nothing)
};

// Where a tap on `object` would go and whether it would reach it, as of the last interface pass.
TapAim AimTap(World& world, const GameObject* object);

// "X is covered by Y", "X is not visible", ... for a tap that is not Ready.
std::string DescribeTapFailure(const std::string& name, const TapAim& aim);

// One finger that taps elements: down on the frame after Tap, up on the frame after that.
class ScreenTapper {
 public:
  explicit ScreenTapper(std::int64_t finger) : finger_(finger) {}

  // Lifts a finger put down by an earlier Tap; call it once a frame before tapping.
  void Update(World& world);
  // Puts the finger down on `object` when the tap would reach it; returns the aim (Ready: tapped).
  // While the finger is still down from the last tap, or lifted only this frame, nothing happens
  // (Busy).
  TapAim Tap(World& world, const GameObject* object);
  // A tap is still under way (the finger is down or about to lift).
  bool pressing() const { return down_; }
  // Lifts the finger at once (a scene change).
  void Cancel(World& world);

 private:
  std::int64_t finger_;
  bool down_ = false;
  bool justLifted_ = false;
  glm::vec2 at_{0.0f};
};

}  // namespace lurk
