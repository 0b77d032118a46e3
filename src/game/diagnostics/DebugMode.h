// The hidden developer mode and the game's in-app log. Ten taps on a hidden button turn the mode
// on; it is remembered across launches (under this object's name in the settings store), shows
// the developer objects of `debugGroup`, and other services read it (the backend stops sending
// analytics, the screen manager shows its screenshot button). DebugMode::Log keeps the latest
// lines in memory, newest first, mirrors them to the engine log and into the log panel's text;
// while the mode is on every engine log line is mirrored into the panel as well.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/CallbackList.h"
#include "game/core/WorldState.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lurk {

class DateTime;

class DebugMode : public Component {
 public:
  // Scene fields.
  Ref<Toggle> debugModeToggle;        // shows and changes the mode; visible only while it is on
  Ref<Button> buttonDebugModeButton;  // the hidden button tapped to reveal the mode
  CallbackList<void()> debugModeIsOnEvent;
  CallbackList<void()> debugModeIsOffEvent;
  std::vector<Ref<GameObject>> debugGroup;  // shown while the mode is on
  Ref<Button> sendDebugButton;              // shares the log text
  Ref<Toggle> showLogPanelToggle;           // shows or hides the log panel
  Ref<GameObject> logPanel;
  Ref<Text> textLog;           // the log panel's text
  int eventsDebugShow = 20;    // log entries kept
  int showDebugModeCount = 0;  // taps on the hidden button so far

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    DebugMode* instance = nullptr;
    std::vector<std::string> events{};
    bool IsAuto = false;
    bool isDebugMode_ = false;
    CallbackList<void(bool)> OnDebugModeChanged{};
    // Replaces the screen manager's Share for the log (tests).
    std::function<void(const std::string& title, const std::string& subject, const std::string& message,
                       const std::string& filePath, const std::string& fileType, const std::string& url)>
        share{};
  };
  static constexpr WorldField<State, &State::instance> instance{};
  static constexpr WorldField<State, &State::OnDebugModeChanged> OnDebugModeChanged{};
  static const char* const datePatt;                            // "hh:mm:ss tt"
  static constexpr WorldField<State, &State::events> events{};  // newest first
  static constexpr WorldField<State, &State::IsAuto> IsAuto{};

  static bool IsDebugMode() { return isDebugMode_; }
  static void SetIsDebugMode(bool value);

  static void Log(std::string_view log, bool isError = false);
  static void LogError(std::string_view log) { Log(log, true); }
  static std::string logData();
  // The log entry time: 12-hour clock with two-digit hours and AM/PM ("08:05:09 PM").
  static std::string FormatTime(const DateTime& time);

  static constexpr WorldField<State, &State::share> share{};

  void ShowDebugMode();
  void ShowLogPanel(bool isOn);
  void SetLog(bool clear);
  void DebugChanged(bool isOn);
  void SendDebugMode();
  void SwitchAutoPlay();

  void Awake() override;
  void OnDestroy() override;

 private:
  static void AddEntry(std::string_view text, bool isError);
  void UpdateMirror();

  static constexpr WorldField<State, &State::isDebugMode_> isDebugMode_{};
  int mirrorSink_ = 0;
};

}  // namespace lurk
