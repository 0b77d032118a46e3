// The impostor's item buttons, one row each: the in-game screen's builder makes the buttons from
// these rows, UIInGame wires them and shows them by game state, and buying one (a rewarded video)
// posts the row's event for the stage to carry out. A new item is a row here, its event in
// game/core/EventID and the stage's answer to that event.
#pragma once

#include <cstdint>
#include <span>

#include <glm/vec4.hpp>

#include "game/core/EventID.h"
#include "game/core/GameState.h"

namespace lurk {

class Button;
class UIInGame;

constexpr std::uint32_t StateMask(GameState state) { return 1u << static_cast<std::uint32_t>(state); }

struct InGameItem {
  const char* name;       // the button's scene object, "VentButton"
  const char* label;      // written on the button
  glm::vec4 colour;       // the button's face
  EventID event;          // posted once the video has played
  const char* analytics;  // the video's item id, "VentBtnClick"
  const char* toast;      // shown on use; null for none
  std::uint32_t shownIn;  // StateMask bits: shown in these states, hidden whenever the controls change
  bool (*usable)(const UIInGame& screen);  // checked before the video; null: always usable
  const char* refusal;                     // the notice when it is not usable
  bool oncePerPlay;                        // hidden after use until the next Play
  Button* UIInGame::*slot;                 // where the screen keeps the button
};

// In order down the right edge of the screen.
std::span<const InGameItem> InGameItems();

}  // namespace lurk
