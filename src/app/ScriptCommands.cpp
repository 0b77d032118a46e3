#include "app/ScriptCommands.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/app/World.h"
#include "engine/input/InputScript.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UIPath.h"
#include "engine/ui/UISystem.h"
#include "game/autoplay/UITap.h"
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

// Visible as of the last UI pass (a script line runs before this frame's pass).
bool UIVisible(World& world, const GameObject& go) {
  UISystem* ui = UISystem::Find(world);
  return ui != nullptr && ui->IsVisible(go);
}

void AddUIScriptCommands(InputScript& script) {
  script.AddCommand("tap-ui", "tap-ui PATH",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      if (args.size() != 1) {
                        error = "expects one object path (Canvas/MainScreen/PlayButton)";
                        return {};
                      }
                      const std::string path = args[0];
                      return [path](ScriptContext& c) {
                        GameObject* go = UIPath::Find(c.world.scene(), path);
                        switch (CheckTap(c.world, go)) {
                          case UITapCheck::Missing:
                            c.script.Finish(c, InputScript::kExitExpectationFailed, "tap-ui: no UI element " + path);
                            break;
                          case UITapCheck::Hidden:
                            c.script.Finish(c, InputScript::kExitExpectationFailed, "tap-ui: " + path + " is not visible");
                            break;
                          case UITapCheck::NotInteractable:
                            c.script.Finish(c, InputScript::kExitExpectationFailed,
                                            "tap-ui: " + path + " is not interactable");
                            break;
                          case UITapCheck::Ready:
                            TapIfReady(c.world, go);
                            break;
                        }
                        return true;
                      };
                    });
  script.AddCommand("expect-ui", "expect-ui PATH visible|hidden",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      if (args.size() != 2 || (args[1] != "visible" && args[1] != "hidden")) {
                        error = "expects an object path and visible or hidden";
                        return {};
                      }
                      const std::string path = args[0];
                      const bool wantVisible = args[1] == "visible";
                      return [path, wantVisible](ScriptContext& c) {
                        GameObject* go = UIPath::Find(c.world.scene(), path);
                        const bool visible = go != nullptr && UIVisible(c.world, *go);
                        if (visible != wantVisible) {
                          c.script.Finish(c, InputScript::kExitExpectationFailed,
                                          fmt::format("expected {} {}, found it {}", path, wantVisible ? "visible" : "hidden",
                                                      go == nullptr ? "missing" : (visible ? "visible" : "hidden")));
                        }
                        return true;
                      };
                    });
}

}  // namespace

void AddGameScriptCommands(InputScript& script) {
  AddUIScriptCommands(script);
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
