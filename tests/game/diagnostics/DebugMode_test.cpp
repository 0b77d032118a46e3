/*
 * These tests build a small developer screen, press its buttons and switches, and read back the
 * mode, the stored setting, the log list and the text on screen. The mode flag, the log entries
 * and the share hook are static and outlive a scene, so the fixture and the scene's destructor
 * reset what the next test would inherit. A scene is wired while its object is inactive and then
 * woken, which is when the stored mode is restored. Engine log lines are checked after a world
 * step, while lines written through DebugMode show at once.
 */
#include "game/diagnostics/DebugMode.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace lurk {
namespace {

// A developer screen as a scene builds it: the mode switch, the hidden button, the log panel
// with its switch and text, and two developer objects.
struct DebugScene {
  World world;
  std::shared_ptr<testing::FakeNotices> notices = std::make_shared<testing::FakeNotices>();
  DebugMode* debug = nullptr;
  Toggle* modeToggle = nullptr;
  Toggle* panelToggle = nullptr;
  GameObject* panel = nullptr;
  Text* text = nullptr;
  std::vector<GameObject*> group;

  // `listen` runs in the new world before its objects wake, so it hears what they announce.
  explicit DebugScene(bool withToggle = true, const std::function<void()>& listen = nullptr) {
    if (listen) listen();
    ServiceNotices::Install(notices);
    Scene& scene = world.scene();
    GameObject* go = scene.CreateGameObject("DebugMode");
    // Adding a component to an active object wakes it immediately. Staying inactive until every
    // field is wired keeps the component from waking without its controls and reporting them as
    // NULL.
    go->SetActive(false);
    debug = go->AddComponent<DebugMode>();
    if (withToggle) {
      modeToggle = scene.CreateGameObject("DebugToggle")->AddComponent<Toggle>();
      debug->debugModeToggle = modeToggle;
    }
    debug->buttonDebugModeButton = scene.CreateGameObject("Hidden")->AddComponent<Button>();
    debug->sendDebugButton = scene.CreateGameObject("Send")->AddComponent<Button>();
    panelToggle = scene.CreateGameObject("ShowLog")->AddComponent<Toggle>();
    debug->showLogPanelToggle = panelToggle;
    panel = scene.CreateGameObject("LogPanel");
    debug->logPanel = panel;
    text = scene.CreateGameObject("LogText", &panel->transform())->AddComponent<Text>();
    debug->textLog = text;
    for (const char* name : {"TestButtons", "FpsPanel"}) {
      group.push_back(scene.CreateGameObject(name));
      debug->debugGroup.push_back(group.back());
    }
    go->SetActive(true);
    // One frame passes before a test touches the controls, so work left to the first frame is
    // done.
    world.Step();
  }
  // The installed notices and the log entries are static and would outlive this scene. This body
  // runs before the members are destroyed, so the world still exists while they are cleared.
  ~DebugScene() {
    ServiceNotices::Install(nullptr);
    DebugMode::events.value().clear();
  }
};

class DebugModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A stored 1 left by an earlier test would switch the mode on again as soon as a scene with
    // the switch wakes.
    Settings::Main().DeleteAll();
    DebugMode::events.value().clear();
    DebugMode::SetIsDebugMode(false);
  }
  void TearDown() override { DebugMode::SetIsDebugMode(false); }
  // The standing clock reads 20:05:09, which is why expected log lines begin with 08:05:09 PM.
  ScopedLocalClock clock{DateTime::Make(2026, 12, 23, 20, 5, 9)};
};

TEST_F(DebugModeTest, TheTenthTapTurnsTheModeOnAndEveryLaterTapShowsTheToast) {
  DebugScene s;
  EXPECT_FALSE(s.modeToggle->gameObject()->activeSelf());
  // Nine presses stop one short of the threshold, and they stay silent: no toast tells the player
  // that more taps would do something.
  for (int i = 0; i < 9; ++i) s.debug->buttonDebugModeButton->Press();
  EXPECT_FALSE(DebugMode::IsDebugMode());
  EXPECT_TRUE(s.notices->Toasts().empty());
  s.debug->buttonDebugModeButton->Press();
  EXPECT_TRUE(DebugMode::IsDebugMode());
  EXPECT_TRUE(s.modeToggle->gameObject()->activeSelf());
  ASSERT_EQ(s.notices->Toasts().size(), 1u);
  EXPECT_EQ(s.notices->Toasts()[0].text, "Debug mode is show!");
  EXPECT_EQ(s.notices->Toasts()[0].kind, ServiceToastKind::Loading);
  EXPECT_EQ(s.notices->Toasts()[0].seconds, 3.0f);
  s.debug->buttonDebugModeButton->Press();
  EXPECT_EQ(s.notices->Toasts().size(), 2u);
}

TEST_F(DebugModeTest, TheModeShowsTheDeveloperObjectsAndSurvivesARelaunch) {
  // Declared outside the inner block because both scenes report into it.
  std::vector<bool> heard;
  const auto listen = [&] {
    DebugMode::OnDebugModeChanged.Add(Delegate<void(bool)>(this, [&](bool on) { heard.push_back(on); }));
  };
  {
    DebugScene s(true, listen);
    for (GameObject* o : s.group) EXPECT_FALSE(o->activeSelf());
    int onEvents = 0;
    s.debug->debugModeIsOnEvent.Add(Delegate<void()>(this, [&] { ++onEvents; }));
    DebugMode::SetIsDebugMode(true);
    // Setting the mode also moves the on-screen switch, and moving the switch sets the mode. A
    // count of one shows that this echo does not raise the event again.
    EXPECT_EQ(onEvents, 1);
    for (GameObject* o : s.group) EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(s.modeToggle->isOn());
    EXPECT_EQ(Settings::Main().GetInt("DebugMode", -1), 1);
  }
  // A relaunch is imitated by clearing the static flag and then putting 1 back into storage. The
  // order matters because changing the mode can write the same key.
  DebugMode::SetIsDebugMode(false);
  Settings::Main().SetInt("DebugMode", 1);
  DebugScene relaunch(true, listen);
  EXPECT_TRUE(DebugMode::IsDebugMode());
  for (GameObject* o : relaunch.group) EXPECT_TRUE(o->activeSelf());
  relaunch.modeToggle->SetIsOn(false);  // the player switches it off
  EXPECT_FALSE(DebugMode::IsDebugMode());
  for (GameObject* o : relaunch.group) EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(Settings::Main().GetInt("DebugMode", -1), 0);
  // Only a lower bound is checked, since a waking scene may announce the mode in addition to the
  // changes made above.
  EXPECT_GE(heard.size(), 3u);
}

TEST_F(DebugModeTest, WithoutTheSwitchTheStoredModeIsNotRestored) {
  Settings::Main().SetInt("DebugMode", 1);
  // The stored 1 is there, but restoring it depends on the mode switch being wired, so a screen
  // without one starts with the mode off.
  DebugScene s(false);
  EXPECT_FALSE(DebugMode::IsDebugMode());
}

TEST_F(DebugModeTest, MissingControlsAreReported) {
  LogCapture log;
  World world;
  GameObject* go = world.scene().CreateGameObject("DebugMode");
  // The object is active, so the component wakes inside this call with no control assigned. The
  // messages are therefore expected without a world step.
  go->AddComponent<DebugMode>();
  EXPECT_TRUE(log.Contains("[UILog] showLogPanel is NULL"));
  EXPECT_TRUE(log.Contains("[UILog] sendDebugButton is NULL"));
  EXPECT_TRUE(log.Contains("[UILog] buttonDebugModeButton is NULL"));
}

TEST_F(DebugModeTest, TheLogKeepsItsNewestEntriesOneRemovalPerCall) {
  struct Case {
    int before;
    bool error;
    std::size_t after;
  };
  // At 20 entries or more, one old entry is removed before the new ones go in. A line adds one
  // entry and an error adds three, its text between two separators. So 20 and an error gives 20 -
  // 1 + 3 = 22, 19 and an error gives 19 + 3 = 22, and 25 and a line stays at 25. The list is not
  // trimmed back to 20.
  const Case cases[] = {{0, false, 1},  {19, false, 20}, {20, false, 20},
                        {20, true, 22}, {19, true, 22},  {25, false, 25}};
  DebugScene s;
  for (const Case& c : cases) {
    DebugMode::events.value().clear();
    // Entries go in at the front, as the log itself keeps its newest first, so "old 0" ends up at
    // the back as the oldest.
    for (int i = 0; i < c.before; ++i)
      DebugMode::events.value().insert(DebugMode::events.begin(), "old " + std::to_string(i) + "\n");
    DebugMode::Log("newest", c.error);
    EXPECT_EQ(DebugMode::events.value().size(), c.after) << c.before << (c.error ? " + error" : " + line");
    if (c.before >= 20) {
      EXPECT_NE(DebugMode::events.value().back(), "old 0\n") << "the oldest entry goes";
    }
  }
}

TEST_F(DebugModeTest, EntriesAreTimedAndErrorsSitBetweenSeparators) {
  DebugScene s;
  DebugMode::Log("loaded", false);
  DebugMode::LogError("no network");
  // The newest entry stands on top, so the error logged second comes before "loaded".
  EXPECT_EQ(s.text->text(),
            "--------------------\n"
            "08:05:09 PM - [ERROR] - no network\n"
            "--------------------\n"
            "08:05:09 PM - loaded\n");
  EXPECT_EQ(DebugMode::logData(), s.text->text());
}

TEST_F(DebugModeTest, HidingThePanelEmptiesTheLog) {
  DebugScene s;
  DebugMode::Log("before", false);
  // Switching the panel off does two things: it hides the panel and drops every entry collected so
  // far.
  s.panelToggle->SetIsOn(false);
  EXPECT_FALSE(s.panel->activeSelf());
  EXPECT_TRUE(DebugMode::events.value().empty());
  EXPECT_EQ(s.text->text(), "");
  // Logging goes on while the panel is hidden. This entry is kept and appears once the panel is
  // shown again, without "before".
  DebugMode::Log("after", false);
  s.panelToggle->SetIsOn(true);
  EXPECT_TRUE(s.panel->activeSelf());
  EXPECT_EQ(s.text->text(), "08:05:09 PM - after\n");
}

TEST_F(DebugModeTest, EngineLinesAreMirroredOnlyWhileTheModeIsOn) {
  DebugScene s;
  lurk::Log::Warning("before the mode");
  // The step gives a mirrored line the chance to arrive, so the empty list means it was ignored
  // rather than still waiting.
  s.world.Step();
  EXPECT_TRUE(DebugMode::events.value().empty());

  DebugMode::SetIsDebugMode(true);
  lurk::Log::Warning("engine warning");
  // Engine lines may come from any thread. Joining first ensures that the worker's line has been
  // logged before the step that should bring it into the list.
  std::thread worker([] { lurk::Log::Error("worker failure"); });
  worker.join();
  DebugMode::Log("own line", false);
  s.world.Step();
  const std::string text = s.text->text();
  EXPECT_NE(text.find("08:05:09 PM - engine warning\n"), std::string::npos);
  EXPECT_NE(text.find("[ERROR] - worker failure\n"), std::string::npos);
  // Equal first and last positions rule out two occurrences of the text.
  EXPECT_EQ(text.find("own line"), text.rfind("own line")) << "a DebugMode line is not mirrored twice";

  DebugMode::SetIsDebugMode(false);
  // Counted after the mode is off, so only the later engine warning could change it.
  const std::size_t count = DebugMode::events.value().size();
  lurk::Log::Warning("after the mode");
  s.world.Step();
  EXPECT_EQ(DebugMode::events.value().size(), count);
}

TEST_F(DebugModeTest, WithoutAnInstanceTheLogGoesToTheEngineOnly) {
  LogCapture log;
  DebugMode::Log("plain", false);
  DebugMode::LogError("bad");
  EXPECT_TRUE(DebugMode::events.value().empty());
  // An error makes one engine line here, without the separator entries it gets in the on-screen
  // list, and it keeps its error level.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
}

TEST_F(DebugModeTest, ShareAndAutoPlay) {
  DebugScene s;
  DebugMode::Log("line", false);
  std::vector<std::string> shared;
  // The hook is static and this lambda writes to a local, so it is cleared right after the press.
  DebugMode::share = [&](const std::string& title, const std::string& subject, const std::string& message,
                         const std::string& path, const std::string& type,
                         const std::string& url) { shared = {title, subject, message, path, type, url}; };
  s.debug->sendDebugButton->Press();
  DebugMode::share = nullptr;
  EXPECT_EQ(shared,
            (std::vector<std::string>{"LogData", "LogData", "08:05:09 PM - line\n", "", "image/png", ""}));

  // The flag is static and may start either way, so the test compares with the starting value. Two
  // switches must restore it, and the first toast names the state just entered.
  const bool before = DebugMode::IsAuto;
  s.debug->SwitchAutoPlay();
  s.debug->SwitchAutoPlay();
  EXPECT_EQ(DebugMode::IsAuto, before);
  ASSERT_EQ(s.notices->Toasts().size(), 2u);
  EXPECT_EQ(s.notices->Toasts()[0].text, before ? "Auto play is turned OFF!" : "Auto play is turned ON!");
}

TEST(DebugModeTime, TwelveHourClockWithTwoDigits) {
  struct Case {
    int h, m, s;
    const char* text;
  };
  // The hour wraps to 12 at both midnight and noon, so 0 gives "12 AM" and 12 gives "12 PM". Later
  // hours lose 12, as 20 becomes "08".
  const Case cases[] = {{0, 5, 9, "12:05:09 AM"},
                        {11, 59, 59, "11:59:59 AM"},
                        {12, 0, 0, "12:00:00 PM"},
                        {20, 5, 9, "08:05:09 PM"}};
  for (const Case& c : cases)
    EXPECT_EQ(DebugMode::FormatTime(DateTime::Make(2026, 1, 2, c.h, c.m, c.s)), c.text);
}

}  // namespace
}  // namespace lurk
