#include "app/ScriptCommands.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/input/InputScript.h"
#include "game/core/GameStateManager.h"

namespace lurk {

namespace {

bool ParseGameState(const std::vector<std::string>& args, GameState& out, std::string& error) {
  if (args.size() == 1) {
    for (int i = 0; i <= static_cast<int>(GameState::Voting); ++i) {
      const auto state = static_cast<GameState>(i);
      if (args[0] == GameStateName(state)) {
        out = state;
        return true;
      }
    }
  }
  error = "expects one game state name (None, LoadMain, Idle, LoadGame, Init, Ready, Play, Pause, ...)";
  return false;
}

}  // namespace

void AddGameScriptCommands(InputScript& script) {
  script.AddCommand("request", "request STATE",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      GameState state;
                      if (!ParseGameState(args, state, error)) return {};
                      return [state](ScriptContext&) {
                        GameStateManager::stateChangedData.Reset();
                        GameStateManager::SetCurrentState(state);
                        return true;
                      };
                    });
  script.AddCommand("expect-state", "expect-state STATE",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      GameState state;
                      if (!ParseGameState(args, state, error)) return {};
                      return [state](ScriptContext& c) {
                        const GameState found = GameStateManager::CurrentState();
                        if (found != state) {
                          c.script.Finish(c, InputScript::kExitExpectationFailed,
                                          fmt::format("expected state {}, found {}", GameStateName(state),
                                                      GameStateName(found)));
                        }
                        return true;
                      };
                    });
}

}  // namespace lurk
