/*
 * Adds the script lines that tap, check and wait on the interface and the game state. For each
 * command a parser checks the words and returns a step, or sets the error and returns an empty
 * one. A step is a closure that answers true when its line is over and false to be run again.
 * Failed expectations go to the script's Finish with one exit code, and the step then answers true
 * as well. What a step remembers between runs sits behind a shared_ptr it captures.
 */
#include "app/ScriptCommands.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/app/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchInput.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPath.h"
#include "engine/ui/UISystem.h"
#include "game/autoplay/UITap.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/HUDCharacter.h"

namespace lurk {

namespace {

// Game seconds a wait-state line waits before it fails.
constexpr float kWaitStateLimit = 120.0f;

// Game seconds tap-attack waits for an attack button to show.
constexpr float kWaitAttackLimit = 10.0f;

// Climbs from the hit object through its parents, so a hit on the label inside a button counts as
// the button, while a hit on the panel around it does not. A null hit gives false.
bool IsWithin(const GameObject* hit, const GameObject* object) {
  for (const GameObject* go = hit; go != nullptr;
       go = go->transform().parent() != nullptr ? &go->transform().parent()->gameObject() : nullptr) {
    if (go == object) return true;
  }
  return false;
}

// The attack button a player sees now (over a crew member, on screen), or nullptr.
GameObject* ShownAttackButton(World& world) {
  std::vector<HUDCharacter*> huds;
  world.scene().FindObjectsOfType(huds);
  for (HUDCharacter* hud : huds) {
    if (hud->btnAttack == nullptr || !hud->btnAttack->isActiveAndEnabled()) continue;
    // Only Hidden is passed over. A button that is covered is still returned, so that TapStep
    // fails and names what is in the way instead of waiting for the limit.
    if (AimTap(world, hud->btnAttack->gameObject()).check != UITapCheck::Hidden) {
      return hud->btnAttack->gameObject();
    }
  }
  return nullptr;
}

// A finger at the element's visible centre (the element at `path`, or with an empty path the
// attack button that shows, waited for): down on this frame, up on the next. Both the press and
// the lift must land on the element; what lies there instead is named.
InputScript::Step TapStep(std::string command, std::string path) {
  // `at` doubles as the phase: empty until the press, then the pressed point until the lift.
  struct Tap {
    std::optional<glm::vec2> at;
    std::string name;
    float waited = 0.0f;
  };
  // The lambda is not mutable, so its captures are const; the pointer lets it change the Tap, and
  // copies of the step share the same one.
  auto tap = std::make_shared<Tap>();
  return [command, path, tap](ScriptContext& c) {
    if (tap->at.has_value()) {
      const glm::vec2 at = *tap->at;
      tap->at.reset();
      // The finger goes up before the checks, so a failed lift does not leave it down.
      c.input.EndFinger(InputScript::kScriptFinger, at);
      // The lift ends on whatever is there now: something may have slid over the element.
      UISystem* ui = UISystem::Find(c.world);
      // Looked up again by path because the press may have removed the element, which would leave
      // a kept pointer dangling. If it is gone, as when the tap closed its screen, the lift
      // passes.
      const GameObject* element = UIPath::Find(c.world.scene(), tap->name);
      TapAim lift;
      lift.check = UITapCheck::Covered;
      lift.hit = ui != nullptr ? ui->Raycast(at) : nullptr;
      if (element != nullptr && !IsWithin(lift.hit, element)) {
        c.script.Finish(c, InputScript::kExitExpectationFailed,
                        command + ": " + DescribeTapFailure(tap->name, lift) + " as the finger lifted");
      }
      return true;
    }
    // Searched anew on each run until the press, since crew and their buttons come and go while
    // tap-attack waits.
    GameObject* element = path.empty() ? ShownAttackButton(c.world) : UIPath::Find(c.world.scene(), path);
    // Only tap-attack waits. For tap-ui a missing element goes on to AimTap as null, and its
    // answer decides.
    if (path.empty() && element == nullptr) {
      // Unscaled time, so a slowed or stopped time scale does not stretch the wait. With frames of
      // 0.25 s the 40th miss brings it to 10.0 and still waits; the 41st, at 10.25, fails.
      tap->waited += c.world.time().unscaledDeltaTime;
      if (tap->waited <= kWaitAttackLimit) return false;
      c.script.Finish(c, InputScript::kExitExpectationFailed,
                      fmt::format("{}: no attack button showed within {:.0f} s", command, kWaitAttackLimit));
      return true;
    }
    // The lift finds the element by this path. For tap-attack it has to come from the element, as
    // `path` is empty.
    tap->name = element != nullptr ? UIPath::Of(*element) : path;
    const TapAim aim = AimTap(c.world, element);
    if (aim.check != UITapCheck::Ready) {
      c.script.Finish(c, InputScript::kExitExpectationFailed,
                      command + ": " + DescribeTapFailure(path.empty() ? tap->name : path, aim));
      return true;
    }
    // An earlier line may have left the script's finger down; that touch ends first, so the tap
    // begins as a new one.
    if (c.input.IsTouching(InputScript::kScriptFinger)) c.input.EndFinger(InputScript::kScriptFinger);
    c.input.BeginFinger(InputScript::kScriptFinger, aim.point);
    tap->at = aim.point;
    // Answering false keeps the line running, which puts the lift in a later run than the press.
    return false;
  };
}

// Compares the one argument, case and all, with the name of each value from 0 to Voting. This
// relies on the states counting up without gaps and Voting being the last; a state added after it
// would not be found. On failure `out` is left as it was.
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
  // Without a UI system nothing counts as visible.
  return ui != nullptr && ui->IsVisible(go);
}

void AddUIScriptCommands(InputScript& script) {
  script.AddCommand("tap-ui", "tap-ui PATH",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      if (args.size() != 1) {
                        error = "expects one object path (Canvas/MainScreen/PlayButton)";
                        return {};
                      }
                      return TapStep("tap-ui", args[0]);
                    });
  script.AddCommand("tap-attack", "tap-attack",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      if (!args.empty()) {
                        error = "takes no arguments";
                        return {};
                      }
                      // The empty path is what makes TapStep look for an attack button.
                      return TapStep("tap-attack", "");
                    });
  script.AddCommand(
      "expect-ui", "expect-ui PATH visible|hidden",
      [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
        if (args.size() != 2 || (args[1] != "visible" && args[1] != "hidden")) {
          error = "expects an object path and visible or hidden";
          return {};
        }
        const std::string path = args[0];
        const bool wantVisible = args[1] == "visible";
        return [path, wantVisible](ScriptContext& c) {
          GameObject* go = UIPath::Find(c.world.scene(), path);
          // A missing object counts as hidden, so `hidden` also passes for a path that matches
          // nothing. "missing" therefore appears in the message only when visible was wanted.
          const bool visible = go != nullptr && UIVisible(c.world, *go);
          if (visible != wantVisible) {
            c.script.Finish(
                c, InputScript::kExitExpectationFailed,
                fmt::format("expected {} {}, found it {}", path, wantVisible ? "visible" : "hidden",
                            go == nullptr ? "missing" : (visible ? "visible" : "hidden")));
          }
          return true;
        };
      });
  script.AddCommand("wait-ui", "wait-ui PATH visible|hidden",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      if (args.size() != 2 || (args[1] != "visible" && args[1] != "hidden")) {
                        error = "expects an object path and visible or hidden";
                        return {};
                      }
                      const std::string path = args[0];
                      const bool wantVisible = args[1] == "visible";
                      auto waited = std::make_shared<float>(0.0f);
                      return [path, wantVisible, waited](ScriptContext& c) {
                        GameObject* go = UIPath::Find(c.world.scene(), path);
                        // Tested before any time is added, so a condition that already holds ends
                        // the line on its first run.
                        if ((go != nullptr && UIVisible(c.world, *go)) == wantVisible) return true;
                        *waited += c.world.time().unscaledDeltaTime;
                        // Reaching the limit exactly still waits: with frames of 0.5 s the 240th
                        // miss makes 120.0, and the 241st fails.
                        if (*waited > kWaitStateLimit) {
                          c.script.Finish(c, InputScript::kExitExpectationFailed,
                                          fmt::format("waited {:.0f} s for {} to be {}", kWaitStateLimit,
                                                      path, wantVisible ? "visible" : "hidden"));
                          return true;
                        }
                        return false;
                      };
                    });
  script.AddCommand("expect-text", "expect-text PATH TEXT...",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      if (args.size() < 2) {
                        error = "expects an object path and the text it shows";
                        return {};
                      }
                      const std::string path = args[0];
                      std::string want = args[1];
                      // Arguments Canvas/Title, Tap, to, play give the path Canvas/Title and the
                      // wanted text "Tap to play".
                      for (std::size_t i = 2; i < args.size(); ++i) want += " " + args[i];
                      return [path, want](ScriptContext& c) {
                        GameObject* go = UIPath::Find(c.world.scene(), path);
                        std::vector<Text*> texts;
                        if (go != nullptr) go->GetComponentsInChildren<Text>(texts);
                        std::string found;
                        // One exact match is enough. The others are gathered for the message, as
                        // in 'Play', 'Shop'; an empty text adds '', so "no text" means that no
                        // Text component was found.
                        for (const Text* t : texts) {
                          if (t->text() == want) return true;
                          found += (found.empty() ? "'" : ", '") + t->text() + "'";
                        }
                        c.script.Finish(c, InputScript::kExitExpectationFailed,
                                        fmt::format("expected {} to show '{}', found {}", path, want,
                                                    go == nullptr   ? "no such element"
                                                    : found.empty() ? "no text"
                                                                    : found));
                        return true;
                      };
                    });
}

}  // namespace

// The three state commands share ParseGameState, so an unknown name is refused when the line is
// parsed and not when its step runs.
void AddGameScriptCommands(InputScript& script) {
  AddUIScriptCommands(script);
  script.AddCommand("request", "request STATE",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      // Left unset on purpose: it is read only after ParseGameState has returned
                      // true, and then it has been written.
                      GameState state;
                      if (!ParseGameState(args, state, error)) return {};
                      return [state](ScriptContext&) {
                        // The data is static and would otherwise still hold what an earlier change
                        // put there when this one is made.
                        GameStateManager::stateChangedData.Reset();
                        GameStateManager::SetCurrentState(state);
                        // Ends without looking whether the state took hold; a wait-state or
                        // expect-state line after it can tell.
                        return true;
                      };
                    });
  script.AddCommand("wait-state", "wait-state STATE",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      GameState state;
                      if (!ParseGameState(args, state, error)) return {};
                      auto waited = std::make_shared<float>(0.0f);
                      return [state, waited](ScriptContext& c) {
                        if (GameStateManager::CurrentState() == state) return true;
                        *waited += c.world.time().unscaledDeltaTime;
                        if (*waited > kWaitStateLimit) {
                          c.script.Finish(c, InputScript::kExitExpectationFailed,
                                          fmt::format("waited {:.0f} s for state {}, still {}",
                                                      kWaitStateLimit, GameStateName(state),
                                                      GameStateName(GameStateManager::CurrentState())));
                          return true;
                        }
                        return false;
                      };
                    });
  script.AddCommand("expect-state", "expect-state STATE",
                    [](const std::vector<std::string>& args, std::string& error) -> InputScript::Step {
                      GameState state;
                      if (!ParseGameState(args, state, error)) return {};
                      return [state](ScriptContext& c) {
                        // Read once, so the comparison and the message speak of the same state.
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
