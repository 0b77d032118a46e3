// A player's tap in tests: where an element shows on screen (screen canvases as the last layout
// pass placed them, world canvases through the main camera), and a finger pressed and lifted at
// those pixels through the touch layer, so hit-testing, canvas order and blockers decide what the
// tap lands on. Nothing here calls a handler.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace lurk {
class GameObject;
class World;
}  // namespace lurk

namespace lurk::test {

// The centre of the element in screen pixels (y up), or nothing when it is not placed.
std::optional<glm::vec2> OnScreen(World& world, const GameObject& object);

// The object path of what a tap at `pixel` would hit now ("" when nothing).
std::string HitAt(World& world, glm::vec2 pixel);

struct TapResult {
  bool landed = false;  // the element (or one of its children) was the topmost target
  std::string hit;      // what was hit instead, by path
};

// Presses a finger at the element's centre, steps a frame, lifts it and steps again.
TapResult TapScreen(World& world, const GameObject* object);
// The same at an object path (e.g. "Canvas/InGame/PauseButton").
TapResult TapScreen(World& world, const std::string& path);

}  // namespace lurk::test
