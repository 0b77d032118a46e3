// The keys the game reads, with their script names. Escape and the Android back key both count as
// the back key; Space is the virtual button "Jump"; WASD and the arrows walk on a keyboard.
#pragma once

#include <cstdint>
#include <string_view>

namespace lurk {

enum class InputKey : std::uint8_t {
  Escape,
  AndroidBack,
  Space,
  Return,
  Tab,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  Count
};

// "Escape", "Back", "Space", ... ; false for an unknown name.
bool ParseInputKey(std::string_view name, InputKey& out);
const char* InputKeyName(InputKey key);

}  // namespace lurk
