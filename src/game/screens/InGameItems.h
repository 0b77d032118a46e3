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

// In order up the right edge of the screen.
std::span<const InGameItem> InGameItems();

// Where the item buttons stand, in canvas units from the bottom right: a column up the right edge,
// centres `inset` in from the edge, the first at `firstY`, each `step` above the last. On a screen
// too short for the full column (a landscape window) the buttons are smaller and closer, so the
// top one stays under the coin counter.
struct ItemColumn {
  float inset = 130.0f;
  float firstY = 700.0f;
  float step = 240.0f;
  float diameter = 190.0f;
  float lastY() const;
  // What the column keeps clear round the buttons and their badges: its width from the right
  // edge, its bottom and its top (canvas units from the bottom).
  float width() const { return inset + 0.5f * diameter + 45.0f; }
  float bottom() const { return firstY - 140.0f; }
  float top() const { return lastY() + 165.0f; }
};
ItemColumn ItemColumnFor(float canvasHeight);

}  // namespace lurk
