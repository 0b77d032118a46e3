/*
 * Runs the debug mode and the in-app log. Awake publishes the component as `instance`, wires the
 * controls and restores the stored mode; OnDestroy removes the log sink and withdraws the pointer.
 * A logged line goes through AddEntry into the entry list, then to the engine log, and SetLog
 * finally rebuilds the panel's text. The mode, the entries and the pointer belong to the world,
 * not to the component, so the static methods also have to cope with no instance.
 */
#include "game/diagnostics/DebugMode.h"

#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/time/DateTime.h"
#include "game/ads/ServiceNotices.h"
#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include <exception>

namespace lurk {

const char* const DebugMode::datePatt = "hh:mm:ss tt";

// Kept per thread, so a line that Log writes on one thread does not hide what other threads log
// meanwhile.
bool& DebugModeWritingOwnLine() {
  thread_local bool writing = false;
  return writing;
}

namespace {

constexpr const char* kSeparator = "--------------------\n";

// The raised flag makes the mirror skip this line; without it, a line from Log would show up in
// the panel twice while the mode is on.
void WriteEngine(std::string_view text, bool isError) {
  DebugModeWritingOwnLine() = true;
  lurk::Log::Write(isError ? LogLevel::Error : LogLevel::Info, text);
  DebugModeWritingOwnLine() = false;
}

}  // namespace

std::string DebugMode::FormatTime(const DateTime& time) {
  int hour = time.Hour() % 12;
  // Midnight and noon both leave 0 after the modulo and are shown as 12: 00:05:09 gives "12:05:09
  // AM".
  if (hour == 0) hour = 12;
  return fmt::format("{:02}:{:02}:{:02} {}", hour, time.Minute(), time.Second(),
                     time.Hour() < 12 ? "AM" : "PM");
}

void DebugMode::AddEntry(std::string_view text, bool isError) {
  const std::string time = FormatTime(DateTime::Now());
  const int keep = instance != nullptr ? instance->eventsDebugShow : 20;
  // One entry at most goes per call, also for an error, which adds three.
  if (static_cast<int>(events.value().size()) >= keep && !events.value().empty()) events.value().pop_back();
  // The separators count as entries too: with 20 kept and 20 present, an error removes one and
  // adds three, leaving 22.
  if (isError) {
    events.value().insert(events.begin(), kSeparator);
    events.value().insert(events.begin(), fmt::format("{} - [ERROR] - {}\n", time, text));
    events.value().insert(events.begin(), kSeparator);
  } else {
    events.value().insert(events.begin(), fmt::format("{} - {}\n", time, text));
  }
}

// Without an instance the line goes to the engine log only and is not kept for the panel.
void DebugMode::Log(std::string_view log, bool isError) {
  if (instance == nullptr) {
    WriteEngine(log, isError);
    return;
  }
  try {
    AddEntry(log, isError);
    WriteEngine(log, isError);
    instance->SetLog(false);
  } catch (const std::exception& e) {
    // Goes to the engine log directly, not through LogError, so a failure here cannot call this
    // method again.
    lurk::Log::Error(std::string("[UILog] : ") + e.what());
  }
}

std::string DebugMode::logData() {
  std::string all;
  std::size_t size = 0;
  for (const std::string& e : events) size += e.size();
  all.reserve(size);
  for (const std::string& e : events) all += e;
  return all;
}

// The flag and OnDebugModeChanged work without an instance, but the mode is stored only when there
// is one.
void DebugMode::SetIsDebugMode(bool value) {
  isDebugMode_ = value;
  OnDebugModeChanged.Invoke(value);
  if (instance == nullptr) return;
  if (value)
    instance->debugModeIsOnEvent.Invoke();
  else
    instance->debugModeIsOffEvent.Invoke();
  if (Toggle* toggle = instance->debugModeToggle.Get()) {
    // Set without notification because the toggle's own listener calls this method and would run
    // the whole change a second time.
    toggle->SetIsOnWithoutNotify(value);
    toggle->gameObject()->SetActive(value);
  }
  instance->DebugChanged(value);
  Settings& store = Settings::Main();
  // The object's name is the key, so renaming the object loses the remembered mode.
  store.SetInt(instance->gameObject()->name, value ? 1 : 0);
  store.Save();
  instance->UpdateMirror();
}

void DebugMode::Awake() {
  // Must come first, since SetIsDebugMode below reaches the toggle, the group and the store
  // through `instance`.
  instance = this;
  if (Toggle* t = showLogPanelToggle.Get())
    t->onValueChanged.AddListener([this](bool isOn) { ShowLogPanel(isOn); });
  else
    lurk::Log::Warning("[UILog] showLogPanel is NULL");
  if (Button* b = sendDebugButton.Get())
    b->onClick.AddListener([this] { SendDebugMode(); });
  else
    lurk::Log::Warning("[UILog] sendDebugButton is NULL");
  if (Button* b = buttonDebugModeButton.Get())
    b->onClick.AddListener([this] { ShowDebugMode(); });
  else
    lurk::Log::Warning("[UILog] buttonDebugModeButton is NULL");
  if (Toggle* toggle = debugModeToggle.Get()) {
    // Restored before the toggle's listener is attached, and only if a toggle is assigned. A
    // missing setting counts as off.
    SetIsDebugMode(Settings::Main().GetInt(gameObject()->name, 0) == 1);
    DebugChanged(isDebugMode_);
    toggle->gameObject()->SetActive(isDebugMode_);
    toggle->onValueChanged.AddListener([](bool isOn) { SetIsDebugMode(isOn); });
  }
  UpdateMirror();
}

void DebugMode::OnDestroy() {
  if (mirrorSink_ != 0) lurk::Log::RemoveSink(mirrorSink_);
  mirrorSink_ = 0;
  // The test protects a newer component that has already taken over the pointer.
  if (instance == this) instance = nullptr;
}

// Taps 1 to 9 only count; the tenth and each later one show the toast and switch the mode on, as
// the count is not reset here.
void DebugMode::ShowDebugMode() {
  ++showDebugModeCount;
  if (showDebugModeCount < 10) return;
  ServiceNotices::Current().ShowToast("Debug mode is show!", ServiceToastKind::Loading, 3.0f);
  SetIsDebugMode(true);
}

// Hiding the panel also discards the stored entries, while showing it redraws the text from them.
void DebugMode::ShowLogPanel(bool isOn) {
  if (GameObject* panel = logPanel.Get()) panel->SetActive(isOn);
  SetLog(!isOn);
}

void DebugMode::SetLog(bool clear) {
  if (clear) events = std::vector<std::string>();
  if (Text* text = textLog.Get()) text->SetText(clear ? std::string() : logData());
}

// Entries without an object are skipped, so the group may contain gaps.
void DebugMode::DebugChanged(bool isOn) {
  for (const Ref<GameObject>& o : debugGroup)
    if (GameObject* go = o.Get()) go->SetActive(isOn);
}

void DebugMode::SendDebugMode() {
  if (share)
    share("LogData", "LogData", logData(), "", "image/png", "");
  else
    UIManager::Share("LogData", "LogData", logData(), "", "image/png", "");
}

void DebugMode::SwitchAutoPlay() {
  IsAuto = !IsAuto;
  ServiceNotices::Current().ShowToast(std::string("Auto play is turned ") + (IsAuto ? "ON" : "OFF") + "!",
                                      ServiceToastKind::Normal, 3.0f);
}

}  // namespace lurk
