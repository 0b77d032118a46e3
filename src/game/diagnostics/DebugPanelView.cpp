/*
 * Lays out the developer screen in code and connects it to DebugMode, PopupRating and the
 * frame-rate components. The root is created, switched off, given its DebugMode and switched on
 * again only when the fields of that component are filled. The mode switch, log switch and share
 * button are handed to DebugMode, while the rate and auto-play buttons carry their own listeners.
 * The four figure labels go to an FPSDisplay, which takes its numbers from the FPSCounter on the
 * same object.
 */
#include "game/diagnostics/DebugPanelView.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/diagnostics/DebugMode.h"
#include "game/diagnostics/FPSCounter.h"
#include "game/diagnostics/FPSDisplay.h"
#include "game/diagnostics/PopupRating.h"
#include "game/ui/PanelBuilder.h"

#include <string>

namespace lurk {

namespace {

constexpr glm::vec2 kSwitchSize{170, 96};
constexpr glm::vec2 kButtonSize{210, 100};

// Right-aligned so that the words end beside the switch they belong to: "Debug", centred at -400
// and 180 wide, ends at -310, and its switch begins at -215 - 85 = -300.
void Caption(GameObject* parent, const char* name, const char* text, glm::vec2 pos, float width) {
  Text* t = ui::Label(ui::Centered(parent, name, pos, {width, 100}), 44);
  t->alignment = TextAnchor::MiddleRight;
  t->SetText(text);
}

// Returns only the value text, because the caption is never changed after this. Cells are 104 wide
// and placed 112 apart, which leaves a gap of 8 between neighbours.
Text* FpsCell(GameObject* parent, const char* name, const char* caption, float x) {
  GameObject* cell = ui::Centered(parent, name, {x, 0}, {104, 110});
  ui::Panel(cell, ui::kPanelLight, 20)->raycastTarget = false;
  Text* top = ui::Label(ui::Node(cell, "Caption", {0, 0.55f}, {1, 1}, {0, 0}, {0, 0}), 36, ui::kGold, 0.0f);
  top->SetText(caption);
  Text* value = ui::Label(ui::Node(cell, "Value", {0, 0}, {1, 0.6f}, {0, 0}, {0, 0}), 48);
  value->SetText("00");
  return value;
}

void BuildFps(GameObject* bar) {
  GameObject* go = ui::Centered(bar, "FPS", {245, -62}, {450, 110});
  // Kept off while it is filled: FPSDisplay::Awake reads the labels and the coloring, so both must
  // be set before the object is switched on.
  go->SetActive(false);
  auto* display = go->AddComponent<FPSDisplay>();
  go->AddComponent<FPSCounter>();
  display->highestFPSLabel = FpsCell(go, "Highest", "HI", -168);
  display->averageFPSLabel = FpsCell(go, "Average", "AVG", -56);
  display->lowestFPSLabel = FpsCell(go, "Lowest", "LO", 56);
  display->currentFPSLabel = FpsCell(go, "Current", "NOW", 168);
  // The first entry whose minimum the figure reaches gives the colour.
  display->coloring = {{{0.45f, 0.95f, 0.5f, 1.0f}, 55},
                       {{0.75f, 0.95f, 0.4f, 1.0f}, 45},
                       {{1.0f, 0.8f, 0.3f, 1.0f}, 30},
                       {{1.0f, 0.4f, 0.35f, 1.0f}, 0}};
  go->SetActive(true);
}

}  // namespace

void TapDebugModeButton() {
  if (DebugMode::instance != nullptr)
    DebugMode::instance->ShowDebugMode();
  else
    Log::Warning("[UILog] no debug mode in this scene");
}

DebugMode* BuildDebugPanel(GameObject* canvas, Button* hiddenButton) {
  if (hiddenButton == nullptr) {
    GameObject* go = ui::Node(canvas, "DebugModeButton", {0, 1}, {0, 1}, {100, -100}, {200, 200});
    go->AddComponent<Image>()->color = {0, 0, 0, 0};  // invisible, still catches taps
    go->transform().SetAsFirstSibling();
    hiddenButton = go->AddComponent<Button>();
  }

  GameObject* root = ui::Fill(canvas, "DebugMode");
  ui::PlaceUnderOverlays(root);
  // Stays off until the end of the function, so that DebugMode does not start with half of its
  // fields unset.
  root->SetActive(false);
  auto* debug = root->AddComponent<DebugMode>();
  debug->buttonDebugModeButton = hiddenButton;

  // The developer bar, shown while the mode is on.
  GameObject* bar = ui::Node(root, "DevBar", {0.5f, 1}, {0.5f, 1}, {0, -175}, {1032, 270});
  ui::Panel(bar, ui::kPanel, 32);
  Caption(bar, "DebugCaption", "Debug", {-400, 62}, 180);
  GameObject* modeSwitch = ui::Centered(bar, "DebugModeToggle", {-215, 62}, kSwitchSize);
  debug->debugModeToggle = ui::MakeSwitch(modeSwitch);
  Caption(bar, "LogCaption", "Log", {-50, 62}, 120);
  GameObject* logSwitch = ui::Centered(bar, "ShowLogToggle", {105, 62}, kSwitchSize);
  Toggle* showLog = ui::MakeSwitch(logSwitch);
  // Set without notifying listeners; the log panel is also switched off below, so switch and panel
  // begin in the same state.
  showLog->SetIsOnWithoutNotify(false);
  debug->showLogPanelToggle = showLog;
  debug->sendDebugButton = ui::MakeButton(bar, "SendButton", {375, 62}, {250, 100}, ui::kAccent, "Share", 48);
  Button* rate = ui::MakeButton(bar, "RateButton", {-390, -62}, kButtonSize, ui::kGold, "Rate", 48);
  rate->onClick.AddListener([] {
    // The popup is looked up at each tap, not when the panel is built, so the two can be built in
    // either order. Without a popup the tap does nothing.
    if (PopupRating::instance != nullptr) PopupRating::instance->Ins_Show();
  });
  Button* autoPlay = ui::MakeButton(bar, "AutoButton", {-165, -62}, kButtonSize, ui::kConfirm, "Auto", 48);
  autoPlay->onClick.AddListener([] {
    if (DebugMode::instance != nullptr) DebugMode::instance->SwitchAutoPlay();
  });
  BuildFps(bar);

  // The log panel below the bar, newest line at the top; what does not fit is clipped.
  GameObject* area = ui::Fill(root, "DevArea");
  GameObject* panel = ui::Node(area, "LogPanel", {0.03f, 0.12f}, {0.97f, 0.84f}, {0, 0}, {0, 0});
  ui::Panel(panel, {0.03f, 0.04f, 0.07f, 0.9f}, 32);
  panel->AddComponent<RectMask2D>();
  GameObject* textGo = ui::Node(panel, "LogText", {0, 0}, {1, 1}, {0, -10}, {-48, -40});
  Text* text = ui::Label(textGo, 36, {0.85f, 0.95f, 0.85f, 1.0f}, 0.0f);
  text->alignment = TextAnchor::UpperLeft;
  text->richText = false;  // log lines are shown as written
  panel->SetActive(false);
  debug->logPanel = panel;
  debug->textLog = text;

  // The group holds the bar and the log area but not the root, which carries DebugMode itself.
  debug->debugGroup = {bar, area};
  root->SetActive(true);
  return debug;
}

}  // namespace lurk
