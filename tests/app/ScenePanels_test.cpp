// The main scene's settings popup, rating popup and developer bar as a player reaches them: by
// tapping their buttons, with what they store surviving a new world.
#include "app/MainScene.h"
#include "app/scene/SceneScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPath.h"
#include "engine/ui/UISystem.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/diagnostics/DebugMode.h"
#include "game/diagnostics/PopupRating.h"
#include "game/ui/UIVibrate.h"

namespace lurk {
namespace {

// Drives the main scene's panels by tapping elements found by their path, then checks what is
// visible and what the settings store holds. A PanelScene owns one world; building a second one
// with freshStore false stands for a relaunch that keeps the stored values. Debug mode, its log,
// the rating hook and the settings outlive a world, so the destructor and the fixture's TearDown
// clear them between tests. Taps act on what is visible, so tests first let enough time pass for
// the splash and the popups.
struct PanelScene {
  explicit PanelScene(bool freshStore = true) {
    if (freshStore) Settings::Main().DeleteAll();
    if (freshStore) DataManager::Reset();  // the reset also clears the settings store
    world = std::make_unique<World>();
    BuildMainScene(*world);
    Seconds(0.1f);
  }
  ~PanelScene() {
    world.reset();
    DebugMode::events.value().clear();
  }
  void Seconds(float s) {
    // Steps sixtieths of a second: 0.1 s makes six steps. The small margin keeps rounding in the
    // sum from adding a seventh.
    for (float t = 0; t < s - 1e-4f; t += 1.0f / 60.0f) world->Step();
  }
  GameObject* Find(const std::string& path) { return UIPath::Find(world->scene(), path); }
  // An element that doesn't exist also counts as not visible, so a false answer alone doesn't
  // prove that the path is right.
  bool Visible(const std::string& path) {
    GameObject* go = Find(path);
    return go != nullptr && UISystem::For(*world).IsVisible(*go);
  }
  // A player's tap on a visible element.
  void Tap(const std::string& path) {
    // One step first, so that what the previous action changed is in place before visibility is
    // tested. Nothing steps after the tap, so a caller steps again when the effect needs a frame.
    // The ASSERTs leave only this helper, not the test.
    world->Step();
    GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(UISystem::For(*world).IsVisible(*go)) << path << " is not visible";
    UISystem::For(*world).Tap(*go);
  }
  // Has no null checks: the path must exist and carry a Toggle.
  bool SwitchOn(const std::string& path) { return Find(path)->GetComponent<Toggle>()->isOn(); }
  std::unique_ptr<World> world;
};

class ScenePanels : public ::testing::Test {
 protected:
  void TearDown() override {
    DebugMode::SetIsDebugMode(false);
    // The rating test's hook refers to a local counter that is gone by now, so it must not stay
    // set for a later test.
    PopupRating::openStorePage = nullptr;
    Settings::Main().DeleteAll();
  }
};

constexpr const char* kHidden = "Canvas/MainScreen/DebugButton";
constexpr const char* kBar = "Canvas/DebugMode/DevBar";

TEST_F(ScenePanels, EveryPanelIsWiredAtStart) {
  // The capture has to exist before the scene, because the warnings it looks for would be logged
  // while the scene is built.
  LogCapture log(LogLevel::Warning);
  PanelScene s;
  for (const char* missing :
       {"[UILog] showLogPanel is NULL", "[UILog] sendDebugButton is NULL",
        "[UILog] buttonDebugModeButton is NULL", "title NULL", "message NULL", "soundToggle NULL"})
    EXPECT_FALSE(log.Contains(missing)) << missing;
  EXPECT_EQ(PopupRating::instance->message->text(), PopupRating::instance->messagesString);
}

// The screens table decides what draws over what: each row's panel sits on the canvas after the
// rows before it, and the shared message popup and toasts stay in front of them all.
TEST_F(ScenePanels, ScreensDrawInTheTablesOrderUnderTheMessagesAndToasts) {
  PanelScene s;
  // Starts below every index so the first row may sit at 0. Gaps are fine, as other objects may
  // lie between the rows: 2 then 5 passes, 5 then 4 fails.
  int last = -1;
  for (const SceneScreen& screen : SceneScreens()) {
    GameObject* go = s.Find(std::string("Canvas/") + screen.name);
    ASSERT_NE(go, nullptr) << screen.name;
    const int index = go->transform().GetSiblingIndex();
    EXPECT_GT(index, last) << screen.name << " draws under an earlier screen";
    last = index;
  }
  for (const char* front : {"Canvas/PopupMessage", "Canvas/ToastCenter", "Canvas/Toast"}) {
    GameObject* go = s.Find(front);
    ASSERT_NE(go, nullptr) << front;
    EXPECT_GT(go->transform().GetSiblingIndex(), last) << front;
  }
}

TEST_F(ScenePanels, TenTapsOnTheHiddenButtonShowTheBarAndARelaunchKeepsIt) {
  {
    PanelScene s;
    s.Seconds(2.5f);  // past the splash
    for (int tap = 1; tap <= 9; ++tap) s.Tap(kHidden);
    s.world->Step();
    EXPECT_FALSE(s.Visible(kBar)) << "nine taps";
    s.Tap(kHidden);
    s.world->Step();
    EXPECT_TRUE(s.Visible(kBar)) << "the tenth tap";
    EXPECT_TRUE(DebugMode::IsDebugMode());
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check. The later reads of stored switches do the same.
    EXPECT_EQ(Settings::Main().GetInt("DebugMode", 0), 1);
  }
  // Clears only the flag in memory. The stored 1 has to remain, since the next world must turn the
  // mode on from it.
  DebugMode::SetIsDebugMode(false);  // as a fresh process starts
  {
    PanelScene s(false);
    EXPECT_TRUE(DebugMode::IsDebugMode());
    EXPECT_TRUE(s.Visible(kBar));
    // The bar's own switch turns it off again, for this run and the next.
    s.Tap(std::string(kBar) + "/DebugModeToggle");
    s.world->Step();
    EXPECT_FALSE(s.Visible(kBar));
    EXPECT_EQ(Settings::Main().GetInt("DebugMode", 1), 0);
  }
}

TEST_F(ScenePanels, TheLogPanelShowsTheNewestTwentyEntriesAndFramesErrors) {
  PanelScene s;
  DebugMode::SetIsDebugMode(true);
  s.Tap(std::string(kBar) + "/ShowLogToggle");
  s.world->Step();
  ASSERT_TRUE(s.Visible("Canvas/DebugMode/DevArea/LogPanel"));
  Text* text = s.Find("Canvas/DebugMode/DevArea/LogPanel/Lines/Text")->GetComponent<Text>();
  // With 25 entries and room for 20, entries 6 to 25 stay. Anything logged earlier is pushed out
  // too, so the count of line ends is exactly 20.
  for (int i = 1; i <= 25; ++i) DebugMode::Log("entry " + std::to_string(i));
  const std::string shown = text->text();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 20);
  EXPECT_NE(shown.find(" - entry 25\n"), std::string::npos);
  // The dash before and the line end after make the match exact; a search for "5" alone would also
  // find entries 15 and 25.
  EXPECT_EQ(shown.find(" - entry 5\n"), std::string::npos) << "the oldest entries are gone";
  EXPECT_NE(shown.find(" - entry 6\n"), std::string::npos);
  DebugMode::LogError("it broke");
  const std::string framed = text->text();
  const std::string sep = "--------------------\n";
  // Searching backwards from position 0 is a starts-with test, so the newest entry must be at the
  // top: a separator line, the error, then a second separator.
  ASSERT_EQ(framed.rfind(sep, 0), 0u);
  const std::size_t line = framed.find('\n', sep.size());
  EXPECT_NE(framed.substr(sep.size(), line - sep.size()).find(" - [ERROR] - it broke"), std::string::npos);
  EXPECT_EQ(framed.compare(line + 1, sep.size(), sep), 0);
  // Hiding the panel empties the log.
  s.Tap(std::string(kBar) + "/ShowLogToggle");
  // Checked without another step: switching the panel off must empty both the stored entries and
  // the text at once.
  EXPECT_TRUE(DebugMode::events.value().empty());
  EXPECT_EQ(text->text(), "");
}

// Each star, tapped on the popup opened from the developer bar: what it stores and whether the
// store page opens.
TEST_F(ScenePanels, StarsAndLaterStoreWhenToAskAgain) {
  struct Case {
    const char* button;
    int days;
    bool autoNext;
    bool storePage;
  };
  // Later and the low stars keep the automatic prompt on, after one and three days. Four and five
  // stars open the store page and turn the prompt off, yet still store a date seven days ahead.
  const Case cases[] = {
      {"LaterButton", 1, true, false}, {"Stars/Star1", 3, true, false}, {"Stars/Star3", 3, true, false},
      {"Stars/Star4", 7, false, true}, {"Stars/Star5", 7, false, true},
  };
  for (const Case& c : cases) {
    // A new scene with a wiped store for each case, so one answer can't affect the next.
    PanelScene s;
    int opened = 0;
    PopupRating::openStorePage = [&] { ++opened; };
    s.Seconds(2.5f);  // past the start-up, which resets every panel
    DebugMode::SetIsDebugMode(true);
    s.Tap(std::string(kBar) + "/RateButton");
    s.Seconds(0.5f);
    const std::string box = "Canvas/PopupRating/Popup/Box/";
    ASSERT_TRUE(s.Visible(box + "Stars/Star1")) << c.button;
    EXPECT_FALSE(s.Visible(box + "LaterButton")) << "later waits after the show";
    // Together with the half second above, 2.1 s have passed since the popup was asked for, enough
    // for the later button to appear.
    s.Seconds(1.6f);
    const DateTime before = DateTime::Now();
    s.Tap(box + c.button);
    s.Seconds(1.0f);
    EXPECT_FALSE(s.Visible(box + "Stars/Star1")) << c.button;
    EXPECT_EQ(opened, c.storePage ? 1 : 0) << c.button;
    EXPECT_EQ(PopupRating::IsAutoPromtRate(), c.autoNext) << c.button;
    const DateTime next = PopupRating::LastTimePromtRate();
    // The stored time must fall between the moments just before the tap and now, each moved on by
    // the case's days, with 0.01 day (864 s) of slack. For Star1 that means from 2.99 days after
    // the first to 3.01 days after the second.
    EXPECT_TRUE(next > before.AddDays(c.days).AddDays(-0.01)) << c.button;
    EXPECT_FALSE(next > DateTime::Now().AddDays(c.days).AddDays(0.01)) << c.button;
  }
}

TEST_F(ScenePanels, SettingsSwitchesWorkAndSurviveANewWorld) {
  const std::string box = "Canvas/Settings/Box/";
  {
    PanelScene s;
    s.Seconds(2.5f);
    s.Tap("Canvas/MainScreen/SettingsButton");
    s.Seconds(0.5f);
    ASSERT_TRUE(s.Visible(box + "Music/Switch"));
    // Music starts on in a wiped store, so the tap below must turn it off.
    EXPECT_TRUE(MusicManager::IsOn());
    s.Tap(box + "Music/Switch");
    s.Tap(box + "Sound/Switch");
    s.Tap(box + "Vibration/Switch");
    EXPECT_FALSE(MusicManager::IsOn());
    EXPECT_FALSE(UIVibrate::Vibrate());
    EXPECT_EQ(Settings::Main().GetInt("MusicToggle", 1), 0);
    EXPECT_EQ(Settings::Main().GetInt("SoundToggle", 1), 0);
    EXPECT_EQ(Settings::Main().GetInt("VibrateToggle", 1), 0);
  }
  PanelScene s(false);
  // Before the popup was ever opened the stored switches already rule.
  EXPECT_FALSE(MusicManager::IsOn());
  EXPECT_FALSE(UIVibrate::Vibrate());
  s.Seconds(2.5f);
  s.Tap("Canvas/MainScreen/SettingsButton");
  s.Seconds(0.5f);
  // The popup's own switches must show the stored state as well; if they came up on, the next tap
  // would turn music off instead of on.
  EXPECT_FALSE(s.SwitchOn(box + "Music/Switch"));
  EXPECT_FALSE(s.SwitchOn(box + "Sound/Switch"));
  EXPECT_FALSE(s.SwitchOn(box + "Vibration/Switch"));
  s.Tap(box + "Music/Switch");
  EXPECT_TRUE(MusicManager::IsOn());
  EXPECT_EQ(Settings::Main().GetInt("MusicToggle", 0), 1);
}

}  // namespace
}  // namespace lurk
