// The game's physics layers, at the numbers every stage and character template is built with. The
// engine knows only Default (0); the game names these in a world's layer table before anything
// else is defined there, so the crew's sight and reach layers take the numbers after them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace lurk {

class PhysicsLayers;
class World;

namespace GameLayers {

constexpr int Player = 1;
constexpr int Enemy = 2;
constexpr int Die = 3;        // a crew member's body
constexpr int DieHidden = 4;  // a body the impostor has hidden
constexpr int Wall = 5;
constexpr int Portal = 6;  // vents

constexpr std::uint32_t Mask(std::initializer_list<int> layers) {
  std::uint32_t mask = 0;
  for (int l : layers) mask |= 1u << l;
  return mask;
}

// Names the layers above in the table; naming them again changes nothing.
void Name(PhysicsLayers& layers);
// The same for the world's physics, when it has any.
void Name(World& world);

}  // namespace GameLayers
}  // namespace lurk
