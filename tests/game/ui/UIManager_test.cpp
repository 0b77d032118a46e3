/*
 * Checks the screen manager, partly on a stepped UIWorld whose canvas carries it and partly
 * through its static functions alone. Tests with a world wire the manager's fields first, step
 * once so that components start, then act and step again before reading results. The ratio, panel
 * lists, debug switch and display override are static or process-wide, so values set in one test
 * can still be there in the next.
 */
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "UIWorld.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceServices.h"
#include "engine/ui/Button.h"
#include "game/diagnostics/DebugMode.h"

namespace lurk {
namespace {

using testing::UIWorld;

// The argument is height over width, and the scale does not simply fall as it grows: 1080x2160
// (2.0) gives 0.96 and 1000x2050 (2.05) gives 0.95, yet 1080x2340 (about 2.17) is back at 1.
TEST(UIManagerTest, ScaleRatioTable) {
  struct Case {
    float w, h, scale;
  };
  const Case cases[] = {
      {1080, 1920, 1.0f},  {1080, 2340, 1.0f},  {1080, 2160, 0.96f}, {1536, 2048, 1.12f},
      {1000, 1000, 1.22f}, {1000, 1600, 1.02f}, {1000, 2050, 0.95f}, {1920, 1080, 1.22f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UIManager::ScaleRatioFor(c.h / c.w), c.scale) << c.w << "x" << c.h;
  // A container without a size gives 0/0, which is NaN; it must end in the neutral scale, not
  // spread into transforms.
  EXPECT_FLOAT_EQ(UIManager::ScaleRatioFor(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(UIManagerTest, MeasuresTheContainerAndScalesTheListedTransforms) {
  UIWorld u({1080, 2160});
  GameObject* scaled = u.world->scene().CreateGameObject("Scaled", &u.root->transform());
  u.manager->scaleRatioTransform.push_back(&scaled->transform());
  int changes = 0;
  u.manager->OnSizeChanged.Add([&] { ++changes; });
  u.Step();
  // The first measurement happens before the container has a size: undefined ratio, scale 1.
  EXPECT_TRUE(std::isnan(UIManager::screenRatio));
  EXPECT_FLOAT_EQ(scaled->transform().localScale.x, 1.0f);
  u.Step();
  // 2160 / 1080 = 2.0, which the table maps to 0.96.
  EXPECT_FLOAT_EQ(UIManager::screenRatio, 2.0f);
  EXPECT_FLOAT_EQ(UIManager::scaleRatio(), 0.96f);
  EXPECT_FLOAT_EQ(scaled->transform().localScale.y, 0.96f);
  EXPECT_NE(UIManager::currentOrientation, UIManager::Orientation::Unknown);
  u.Step();
  u.Step();
  // Four steps raise one event in total, so listeners are not called again for frames that measure
  // the same size.
  EXPECT_EQ(changes, 1);
}

TEST(UIManagerTest, FeedbackAddressHasTheExactMailText) {
  UIWorld u;
  u.manager->email = "team@lurk.example";
  const std::string plain = UIManager::FeedbackAddress("level 3\n");
  // rfind with start 0 can match at the very beginning and nowhere else, so this is a prefix test.
  EXPECT_EQ(plain.rfind("mailto:team@lurk.example?subject=Feedback%20from%20Lurk&body=", 0), 0u) << plain;
  EXPECT_EQ(plain.find("?cc="), std::string::npos);
  // Line breaks become %0A: five of them separate the prompt from the caller's text, whose own
  // newline gives the one after "level%203".
  EXPECT_NE(
      plain.find("&body=Please%20enter%20your%20message%20here%0A%0A%0A%0A%0Alevel%203%0A!!!%20Please%20DO%20"
                 "NOT%20modify%20this%3A%20%0Aver%20"),
      std::string::npos)
      << plain;
  EXPECT_NE(plain.find("%0ADevice%20Model%3A%20"), std::string::npos);
  EXPECT_NE(plain.find("%0AGraphics%20Version%3A%20"), std::string::npos);
  // A copy address takes the '?' as first query field, so the subject moves behind an '&'.
  u.manager->emailCC = "boss@lurk.example";
  const std::string cc = UIManager::FeedbackAddress("");
  EXPECT_EQ(cc.rfind("mailto:team@lurk.example?cc=boss@lurk.example&subject=", 0), 0u) << cc;
  // A '+' in the text stays a plus sign; blanks become %20.
  EXPECT_EQ(UIManager::escapeURL("a+b c&d"), "a%2Bb%20c%26d");
}

TEST(UIManagerTest, DiagonalOfExactlySixAndAHalfInchesIsNotATablet) {
  LogCapture log;
  DeviceServices::OverrideDisplay(400, 960, 160);  // 2.5 × 6 inches
  // sqrt(2.5 * 2.5 + 6 * 6) = sqrt(42.25) = 6.5, so the limit itself still counts as a phone.
  EXPECT_FLOAT_EQ(UIManager::DeviceDiagonalSizeInInches(), 6.5f);
  EXPECT_TRUE(log.Contains("Getting device inches: 6.5"));
  // The capture keeps earlier lines, so the absence has to be checked before the larger display,
  // 10 by 16 inches, is measured.
  EXPECT_FALSE(log.Contains("Tablets: "));
  DeviceServices::OverrideDisplay(1600, 2560, 160);
  UIManager::DeviceDiagonalSizeInInches();
  EXPECT_TRUE(log.Contains("Tablets: "));
  // Replaces the made-up display, which would otherwise stay set for later tests.
  DeviceServices::OverrideDisplay(0, 0, 0);
}

TEST(UIManagerTest, ShareOnlyLogsAndDelScreenShotRunsOnTheMainThreadQueue) {
  const std::string dir = (std::filesystem::temp_directory_path() / "lurk-uimanager-test").string();
  std::filesystem::create_directories(dir);
  // Set before the screenshot path is used, so the file written and deleted below lies in the
  // temporary folder.
  DataFolder::SetPathForTests(dir);
  UIWorld u;
  LogCapture log;
  UIManager::Share("t", "s", "m", "", "image/png", UIManager::shareUrl);
  EXPECT_TRUE(log.Contains("No sharing set up for this platform."));
  EXPECT_EQ(UIManager::screenshotFileName(), "lurk.png");
  { std::ofstream(UIManager::screenshotPath()) << "png"; }
  // The join guarantees that the request has been made before the next check; the file still being
  // there shows that the calling thread did not delete it, and the step then does.
  std::thread([] { UIManager::DelScreenShot(); }).join();
  EXPECT_TRUE(std::filesystem::exists(UIManager::screenshotPath()));
  u.Step();
  EXPECT_FALSE(std::filesystem::exists(UIManager::screenshotPath()));
  // Without a screen to capture nothing is saved and nobody is told.
  bool called = false;
  UIManager::TakeScreenShot(
      0.0f, true, [&](bool) { called = true; }, true);
  u.Step();
  u.Step();
  // The callback must stay uncalled, not be called with false.
  EXPECT_FALSE(called);
  std::filesystem::remove_all(dir);
}

TEST(UIManagerTest, DebugModeShowsTheScreenshotButton) {
  UIWorld u;
  GameObject* go = u.world->scene().CreateGameObject("TakeScreenshot", &u.root->transform());
  go->AddComponent<RectTransform>();
  go->AddComponent<Image>();
  // Assigned before the first step because the manager hides this button when it starts.
  u.manager->takeScreenshot = go->AddComponent<Button>();
  u.Step();
  EXPECT_FALSE(go->activeSelf()) << "hidden when the manager starts";
  // The switch reaches the button inside the call; no step is needed.
  DebugMode::SetIsDebugMode(true);
  EXPECT_TRUE(go->activeSelf());
  DebugMode::SetIsDebugMode(false);
  EXPECT_TRUE(go->activeSelf()) << "switching debug mode off hides nothing";
}

TEST(UIManagerTest, RegistryListsEachPanelOnceAndFollowsTheLastPlayed) {
  UIWorld u;
  UIAnimation* a = u.Panel("A", UIAnimation::NavigationType::Screen);
  UIAnimation* b = u.Panel("B", UIAnimation::NavigationType::Screen);
  UIAnimation* p = u.Panel("P", UIAnimation::NavigationType::Popup);
  u.Step();
  a->Show();
  // Half a second lets the animation finish before the next panel is played.
  u.Run(0.5f);
  b->Show();
  u.Run(0.5f);
  EXPECT_EQ(UIManager::CurScreen(), b);
  a->Hide();
  u.Run(0.5f);
  EXPECT_EQ(UIManager::CurScreen(), a) << "a hide counts as playing too";
  a->Show();
  u.Run(0.5f);
  p->Show();
  u.Run(0.5f);
  // A was shown twice and hidden once but keeps its single entry at index 0. The assertion is
  // fatal because the next line indexes the list.
  ASSERT_EQ(UIManager::listScreen.value().size(), 2u);
  EXPECT_EQ(UIManager::listScreen[0].Get(), a);
  EXPECT_EQ(UIManager::listPopup.value().size(), 1u);
  EXPECT_EQ(UIManager::CurPopup(), p);
  bool done = false;
  // A and P are both up here; the callback has run and both are hidden within half a second.
  UIManager::ResetAllUIAnimaion([&] { done = true; });
  u.Run(0.5f);
  EXPECT_TRUE(done);
  EXPECT_EQ(a->Status(), UIAnimStatus::IsHide);
  EXPECT_EQ(p->Status(), UIAnimStatus::IsHide);
}

}  // namespace
}  // namespace lurk
