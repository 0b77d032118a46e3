// The game's own commands of a scripted session, added to the engine's (touch, wait, key, ...):
//   request STATE        asks the game-state machine for STATE directly (a debug shortcut)
//   expect-state STATE   ends the run with code 3 when the game state is not STATE
//   wait-state STATE     waits until the game state is STATE (code 3 after two minutes of game time)
//   tap-ui PATH          taps a shown, interactable interface element (code 3 otherwise)
//   expect-ui PATH visible|hidden
//   expect-text PATH TEXT...  the element or one of its texts shows exactly TEXT (words joined by
//                        single spaces)
#pragma once

namespace lurk {

class InputScript;

void AddGameScriptCommands(InputScript& script);

}  // namespace lurk
