// The game's own commands of a scripted session, added to the engine's (touch, wait, key, ...):
//   request STATE        asks the game-state machine for STATE directly (a debug shortcut)
//   expect-state STATE   ends the run with code 3 when the game state is not STATE
// Interface commands (taps on named elements) join here as the screens arrive.
#pragma once

namespace lurk {

class InputScript;

void AddGameScriptCommands(InputScript& script);

}  // namespace lurk
