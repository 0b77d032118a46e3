/*
 * Tests number formatting, several small widgets and the script commands that drive the UI. The
 * widget tests share a pattern: store settings, build nodes under a UIWorld canvas, assign fields,
 * step so the components start, then act and compare. Settings::Main is shared by the whole
 * process, so tests that use it clear it first, and those that store values clear it again at the
 * end. The script test runs whole scripts against a small screen and compares exit code, clicks
 * and log.
 */
#include <gtest/gtest.h>

#include "UIWorld.h"
#include "app/ScriptCommands.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/ContentSizeHelper.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/TextMeshEffectManager.h"
#include "game/ui/UISlider.h"
#include "game/ui/UITabView.h"
#include "game/ui/UIVibrate.h"

namespace lurk {
namespace {

using testing::UIWorld;

// Adds the RectTransform first, so that graphics and layout components added by the caller find
// one.
GameObject* Node(UIWorld& u, const std::string& name, GameObject* parent = nullptr) {
  GameObject* go =
      u.world->scene().CreateGameObject(name, &(parent != nullptr ? parent : u.root)->transform());
  go->AddComponent<RectTransform>();
  return go;
}

TEST(NumberFormatTest, PatternsAndCompositeFormats) {
  EXPECT_EQ(FormatNumber(50.0, "#0.0"), "50.0");
  // The '0' before the point forces a digit, so 0.04 rounds to "0.0" and not to ".0".
  EXPECT_EQ(FormatNumber(0.04, "#0.0"), "0.0");
  EXPECT_EQ(FormatNumber(1234567, "#,##0"), "1,234,567");
  EXPECT_EQ(FormatComposite("{0}", 1000), "1000");
  // N0 groups thousands and drops decimals, while a plain {0} leaves 1000 ungrouped.
  EXPECT_EQ(FormatComposite("x{0:N0} coins", 12500), "x12,500 coins");
  EXPECT_EQ(FormatComposite("no placeholder", 3), "no placeholder");
}

TEST(UISliderTest, StartsFromTheStoredValueAndStoresEveryChange) {
  Settings::Main().DeleteAll();
  // The key equals the name of the slider's object, and it must be stored before the first step,
  // when the slider takes its value from it.
  Settings::Main().SetFloat("Volume", 0.5f);
  UIWorld u;
  GameObject* go = Node(u, "Volume");
  auto* slider = go->AddComponent<Slider>();
  GameObject* label = Node(u, "Label", go);
  auto* ui = go->AddComponent<UISlider>();
  ui->valueText = label->AddComponent<Text>();
  ui->scaleValue = 100.0f;
  ui->valueName = "%";
  u.Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  // The label shows value times scaleValue followed by valueName: 0.5 * 100 gives "50.0" and then
  // "%".
  EXPECT_EQ(ui->valueText->text(), "50.0%");
  EXPECT_FLOAT_EQ(ui->ScaleValue(), 50.0f);
  ui->SetScaleValue(25.0f);
  // The scaled 25 is divided by 100 again before it is stored, and this happens without a step.
  EXPECT_FLOAT_EQ(Settings::Main().GetFloat("Volume"), 0.25f);
  EXPECT_EQ(ui->valueText->text(), "25.0%");
  ui->valueName = " db";
  // Assigning valueName does not redraw the label; this call does.
  ui->UpdateStatus();
  EXPECT_EQ(ui->valueText->text(), "25.0 DB") << "upper-cased";
  Settings::Main().DeleteAll();
}

TEST(UISliderTest, AnimatedValueDependsOnTheQualityLevel) {
  Settings::Main().DeleteAll();
  UIWorld u;
  GameObject* go = Node(u, "Sensitivity");
  go->AddComponent<Slider>();
  auto* ui = go->AddComponent<UISlider>();
  // Switched off before the start, so nothing is read from the settings then and the key is still
  // missing at the end.
  ui->autoSaveLoad = false;
  u.Step();
  ui->SetValueAnimation(1.0f, 0.2f);  // default quality 2: 0.4 s
  // Halfway through the 0.4 s. Had the 0.2 s been taken as given, the value would already be at
  // its end.
  u.Run(0.2f);
  EXPECT_GT(ui->Value(), 0.0f);
  EXPECT_LT(ui->Value(), 1.0f);
  // 0.45 s in all, just past the end of the animation.
  u.Run(0.25f);
  EXPECT_FLOAT_EQ(ui->Value(), 1.0f);
  EXPECT_FALSE(Settings::Main().HasKey("Sensitivity"));
}

TEST(UITabViewTest, SelectingMovesTheMarkerAndSetsAlphasButCallsOnlyOnChange) {
  UIWorld u;
  GameObject* strip = Node(u, "Tabs");
  strip->GetComponent<RectTransform>()->sizeDelta = {900, 120};
  auto* row = strip->AddComponent<HorizontalLayoutGroup>();
  row->childControlWidth = true;
  row->childForceExpandWidth = true;
  std::vector<Button*> headers;
  for (int i = 0; i < 3; ++i) {
    GameObject* h = Node(u, "Tab" + std::to_string(i), strip);
    h->AddComponent<Image>();
    h->AddComponent<CanvasGroup>();
    headers.push_back(h->AddComponent<Button>());
  }
  GameObject* marker = Node(u, "Marker", u.root);
  marker->transform().SetParent(&strip->transform(), false);
  // The marker is a child of the row so that its local position can be compared with the headers',
  // but the row must not give it a share of the width: the three tabs divide the 900 units among
  // themselves.
  marker->AddComponent<LayoutElement>()->ignoreLayout = true;
  GameObject* tabsObject = Node(u, "TabView");
  // Kept inactive while the fields are filled, so the view does not wake up without its headers
  // and marker.
  tabsObject->SetActive(false);
  auto* tabs = tabsObject->AddComponent<UITabView>();
  tabs->tabButtonHeaders = headers;
  tabs->imgSlider = marker->GetComponent<RectTransform>();
  std::vector<int> selected;
  tabs->OnTabSelected = [&](int i) { selected.push_back(i); };
  tabsObject->SetActive(true);
  u.Step();
  u.Step();
  // The steps before this let the row place its headers. Filling marks tab 0 as selected, with
  // alpha 1 against 0.5, but does not report it as a selection.
  tabs->FillData();
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(headers[0]->GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_EQ(headers[2]->GetComponent<CanvasGroup>()->alpha, 0.5f);
  // A tap on the control, not a call to the view, so the header's button has to pass the selection
  // on.
  u.ui().Tap(*headers[2]->gameObject());
  u.Run(0.6f);
  EXPECT_EQ(selected, std::vector<int>{2});
  u.Step();
  EXPECT_NEAR(marker->transform().localPosition.x, headers[2]->transform()->localPosition.x, 0.01f);
  EXPECT_EQ(headers[2]->GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_EQ(headers[0]->GetComponent<CanvasGroup>()->alpha, 0.5f);
  // The same tab again: no callback, the marker still moves back into place.
  marker->GetComponent<RectTransform>()->anchoredPosition.x += 200;
  // Deliberately wrong, as is the marker's offset, so that the checks below pass only if selecting
  // the same tab again restores both.
  headers[0]->GetComponent<CanvasGroup>()->alpha = 1.0f;
  // With false the marker is back after a single step, where the tap above was given 0.6 s.
  tabs->TabSelected(2, false);
  u.Step();
  EXPECT_EQ(selected.size(), 1u);
  EXPECT_NEAR(marker->transform().localPosition.x, headers[2]->transform()->localPosition.x, 0.01f);
  EXPECT_EQ(headers[0]->GetComponent<CanvasGroup>()->alpha, 0.5f);
}

TEST(ContentSizeHelperTest, SwitchesTheFitterOffForAFrameAfterTheTextChanges) {
  UIWorld u;
  GameObject* go = Node(u, "Bubble");
  auto* fitter = go->AddComponent<ContentSizeFitter>();
  auto* text = go->AddComponent<Text>();
  auto* helper = go->AddComponent<ContentSizeHelper>();
  helper->contentSizeFitter = fitter;
  helper->contentText = text;
  u.Step();
  text->SetText("Thanks for loving me...!");
  // The change is noticed in the next step, not inside SetText; the fitter is then off for one
  // step and on again in the following one.
  EXPECT_TRUE(fitter->enabled());
  u.Step();
  EXPECT_FALSE(fitter->enabled());
  u.Step();
  EXPECT_TRUE(fitter->enabled());
}

TEST(TextMeshEffectTest, FloatingTextRisesAndGoesBackToThePool) {
  UIWorld u;
  GameObject* tmpl = u.world->scene().CreateGameObject("Template");
  tmpl->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  auto* text = tmpl->AddComponent<Text>();
  GameObject* holder = u.world->scene().CreateGameObject("Effects");
  auto* effects = holder->AddComponent<TextMeshEffectManager>();
  effects->textMesh = text;
  // Template and pool size must be set before the step that fills the pool.
  effects->initialPoolSize = 3;
  u.Step();
  // The template is only a source for copies and must not show itself.
  EXPECT_FALSE(tmpl->activeSelf());
  EXPECT_EQ(effects->pool()->readyCount(), 3);
  effects->DoAnimation("+50", {1, 0.8f, 0, 1}, {2, 1, 3});
  EXPECT_EQ(effects->pool()->spawnedCount(), 1);
  u.Run(0.3f);
  EXPECT_EQ(effects->pool()->spawnedCount(), 0);
  // The used text is back among the same three, so one effect does not make the pool grow.
  EXPECT_EQ(effects->pool()->readyCount(), 3);
}

TEST(UIVibrateTest, StoredSwitchDecidesWhetherTheGameVibrates) {
  Settings::Main().DeleteAll();
  Settings::Main().SetInt("Vibration", 0);
  UIWorld u;
  GameObject* go = Node(u, "Vibration");
  auto* toggle = go->AddComponent<Toggle>();
  go->AddComponent<UIVibrate>();
  // The stored 0 is read here and turns the toggle off, which Vibrate then obeys by returning
  // false.
  u.Step();
  EXPECT_FALSE(toggle->isOn());
  LogCapture log;
  EXPECT_FALSE(UIVibrate::Vibrate());
  EXPECT_FALSE(log.Contains("Vibrate"));
  toggle->SetIsOn(true);  // switching on vibrates once (headless: no device, a log line)
  EXPECT_EQ(Settings::Main().GetInt("Vibration"), 1);
  EXPECT_TRUE(log.Contains("[Device] Vibrate"));
  UIVibrate::Vibrate();
  // One line from switching the toggle on and one from the direct call.
  EXPECT_EQ(log.Count("[Device] Vibrate"), 2);
  Settings::Main().DeleteAll();
}

TEST(UIScriptTest, TapUiTouchesTheScreenWhereTheControlShowsAndNamesWhatCoversIt) {
  struct Case {
    std::string script;
    int exitCode;
    int clicks;
    std::string error;  // part of the logged failure
  };
  const Case cases[] = {
      {"expect-ui Canvas/MainScreen visible\ntap-ui Canvas/MainScreen/PlayButton\nframes 1\nquit\n", 0, 1,
       ""},
      {"expect-ui Canvas/MainScreen hidden\n", InputScript::kExitExpectationFailed, 0, "found it visible"},
      {"tap-ui Canvas/MainScreen/Nope\n", InputScript::kExitExpectationFailed, 0, "no UI element"},
      {"tap-ui Canvas/MainScreen/Locked\n", InputScript::kExitExpectationFailed, 0, "is not interactable"},
      {"tap-ui Canvas/MainScreen/Hidden\n", InputScript::kExitExpectationFailed, 0, "is not visible"},
      {"expect-ui Canvas/MainScreen/Hidden hidden\nquit\n", 0, 0, ""},
      // A later canvas over the button takes the finger.
      {"tap-ui Canvas/MainScreen/Covered\n", InputScript::kExitExpectationFailed, 0,
       "tap-ui: Canvas/MainScreen/Covered is covered by Toast/Blocker"},
      // A group that lets raycasts through: the finger reaches the screen below.
      {"tap-ui Canvas/MainScreen/Ghost\n", InputScript::kExitExpectationFailed, 0,
       "Canvas/MainScreen/Ghost is covered by Canvas/MainScreen"},
      // Half off screen: the finger goes to the visible half's centre.
      {"tap-ui Canvas/MainScreen/Edge\nframes 1\nquit\n", 0, 1, ""},
  };
  // A fresh world for each script, so clicks and changes made by one case cannot leak into
  // another.
  for (const Case& c : cases) {
    UIWorld u({1080.0f, 1920.0f});
    GameObject* screen = Node(u, "MainScreen");
    screen->GetComponent<RectTransform>()->sizeDelta = {1080, 1920};
    screen->AddComponent<Image>();
    int clicks = 0;
    // Clicks on any of the buttons go to one counter, so a tap landing on the wrong button is
    // counted too.
    auto button = [&](const std::string& name, glm::vec2 at) {
      GameObject* go = Node(u, name, screen);
      go->GetComponent<RectTransform>()->anchoredPosition = at;
      go->AddComponent<Image>();
      Button* b = go->AddComponent<Button>();
      b->onClick.AddListener([&clicks] { ++clicks; });
      return go;
    };
    button("PlayButton", {0, 0});
    button("Locked", {0, 300})->GetComponent<Button>()->interactable = false;
    button("Covered", {0, -300});
    button("Ghost", {300, 0})->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // The screen is 1080 wide and positions count from its centre, so x = -540 puts the button's
    // middle on the left edge and leaves its right half visible.
    button("Edge", {-540, 600});
    Node(u, "Hidden", screen)->SetActive(false);
    GameObject* toast = u.world->scene().CreateGameObject("Toast");
    // The higher order puts this canvas over the main one; its blocker has the same position as
    // Covered and so takes the touch.
    toast->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* blocker = u.world->scene().CreateGameObject("Blocker", &toast->transform());
    blocker->AddComponent<RectTransform>()->anchoredPosition = {0, -300};
    blocker->AddComponent<Image>();
    // Gives the controls their places before the script looks for them.
    u.Step();
    InputScript script;
    AddGameScriptCommands(script);
    std::string error;
    // Fatal, because a script that failed to parse cannot be run meaningfully.
    ASSERT_TRUE(script.Parse(c.script, "test.txt", error)) << error;
    script.Attach(*u.world);
    LogCapture log;
    // The limit keeps a script that never finishes from hanging the test; the next check then
    // reports it.
    for (int i = 0; i < 20 && !script.finished(); ++i) u.Step();
    EXPECT_TRUE(script.finished()) << c.script;
    EXPECT_EQ(script.exitCode(), c.exitCode) << c.script;
    EXPECT_EQ(clicks, c.clicks) << c.script;
    if (!c.error.empty()) {
      EXPECT_TRUE(log.Contains(c.error)) << c.script;
    }
  }
  InputScript script;
  AddGameScriptCommands(script);
  std::string error;
  // "shown" is not an accepted state, as "visible" and "hidden" are. This is refused while
  // parsing, before any world is attached, and the error names the file and the line, counted from
  // 1.
  EXPECT_FALSE(script.Parse("expect-ui Canvas/X shown\n", "bad.txt", error));
  EXPECT_NE(error.find("bad.txt:1"), std::string::npos) << error;
}

}  // namespace
}  // namespace lurk
