// The developer screen: while the debug mode is on, a bar at the top with the mode switch, the
// log panel's switch, sharing the log, a rating test button, the auto-play switch and the frame
// rate figures, and below it the log panel with the in-app log, newest line first. The mode is
// revealed by ten taps on the main screen's hidden button.
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/diagnostics/DebugMode.h"
#include "game/diagnostics/FPSCounter.h"
#include "game/diagnostics/FPSDisplay.h"
#include "game/diagnostics/PopupRating.h"
#include "game/screens/ScreenBuilders.h"
#include "game/ui/UIKit.h"

namespace lurk {

namespace {

using namespace kit;

constexpr glm::vec2 kSwitchSize{170, 96};

// A caption on the left of a control.
void Caption(GameObject* bar, const char* name, const char* text, glm::vec2 pos, float width) {
  GameObject* go = Node(bar, name, Anchor::At(0.5f, 0.5f), pos, {width, 100});
  Label(go, "Text", text, 44)->alignment = TextAnchor::MiddleRight;
}

// A small on/off switch on the bar.
Toggle* BarSwitch(GameObject* bar, const char* name, glm::vec2 pos) {
  return Switch(bar, name, Anchor::At(0.5f, 0.5f), pos, kSwitchSize);
}

Text* FpsCell(GameObject* parent, const char* name, const char* caption, float x) {
  GameObject* cell = Node(parent, name, Anchor::At(0.5f, 0.5f), {x, 0}, {104, 110});
  Panel(cell, kCard, 20)->raycastTarget = false;
  GameObject* top = Node(cell, "Caption", Anchor{{0, 0.55f}, {1, 1}}, {0, 0}, {0, 0});
  Label(top, "Text", caption, 36, kGold, 0.0f);
  GameObject* value = Node(cell, "Value", Anchor{{0, 0}, {1, 0.6f}}, {0, 0}, {0, 0});
  return Label(value, "Text", "00", 48);
}

void Fps(GameObject* bar) {
  GameObject* go = Node(bar, "FPS", Anchor::At(0.5f, 0.5f), {245, -62}, {450, 110});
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

DebugMode* MakeDebugPanel(GameObject* canvas, GameObject* debugButton) {
  // The object's name is the settings key of the stored mode.
  GameObject* root = Node(canvas, "DebugMode", Anchor::Fill(), {0, 0}, {0, 0});
  root->SetActive(false);
  auto* debug = root->AddComponent<DebugMode>();
  if (debugButton != nullptr) debug->buttonDebugModeButton = Ref<Button>(debugButton->GetComponent<Button>());

  GameObject* bar = Node(root, "DevBar", Anchor::At(0.5f, 1.0f), {0, -370}, {1032, 270});
  // Drawn at nine tenths so it fits the narrowest canvas (tall phones, under 980 units wide).
  bar->transform().localScale = glm::vec3(0.9f, 0.9f, 1.0f);
  Panel(bar, kPanel, 32);
  Caption(bar, "DebugCaption", "Debug", {-400, 62}, 180);
  debug->debugModeToggle = BarSwitch(bar, "DebugModeToggle", {-215, 62});
  Caption(bar, "LogCaption", "Log", {-50, 62}, 120);
  Toggle* showLog = BarSwitch(bar, "ShowLogToggle", {105, 62});
  showLog->SetIsOnWithoutNotify(false);
  debug->showLogPanelToggle = showLog;
  debug->sendDebugButton =
      TextButton(bar, "SendButton", Anchor::At(0.5f, 0.5f), {375, 62}, {250, 100}, kBlue, "Share", 48);
  Button* rate =
      TextButton(bar, "RateButton", Anchor::At(0.5f, 0.5f), {-390, -62}, {210, 100}, kGold, "Rate", 48);
  rate->onClick.SetListener([] {
    if (PopupRating::instance != nullptr) PopupRating::instance->Ins_Show();
  });
  Button* autoPlay =
      TextButton(bar, "AutoButton", Anchor::At(0.5f, 0.5f), {-165, -62}, {210, 100}, kPurple, "Auto", 48);
  autoPlay->onClick.SetListener([] {
    if (DebugMode::instance != nullptr) DebugMode::instance->SwitchAutoPlay();
  });
  Fps(bar);

  // The log panel below the bar; what does not fit is clipped at its bottom edge.
  GameObject* area = Node(root, "DevArea", Anchor::Fill(), {0, 0}, {0, 0});
  GameObject* panel = Node(area, "LogPanel", Anchor{{0.03f, 0.1f}, {0.97f, 0.7f}}, {0, 0}, {0, 0});
  Panel(panel, {0.03f, 0.04f, 0.07f, 0.9f}, 32);
  panel->AddComponent<RectMask2D>();
  GameObject* inner = Node(panel, "Lines", Anchor::Fill(), {0, -10}, {-48, -40});
  Text* text = Label(inner, "Text", "", 36, {0.85f, 0.95f, 0.85f, 1.0f}, 0.0f);
  text->alignment = TextAnchor::UpperLeft;
  text->richText = false;  // log lines are shown as written
  panel->SetActive(false);
  debug->logPanel = panel;
  debug->textLog = text;

  debug->debugGroup = {bar, area};
  root->SetActive(true);
  return debug;
}

}  // namespace lurk
