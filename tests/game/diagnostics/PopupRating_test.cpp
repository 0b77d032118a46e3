/*
 * The tests cover when a rating offer is due and what each answer does to the popup, the stored
 * date, the toasts and the store page. An answer stores the earliest time of the next offer and
 * may set a flag that makes the next offer skip the popup and open the store page directly. The
 * fixture replaces the store page with a counter and steps the world by hand, so waits are
 * measured in frames. The clock stands still, which lets stored dates be compared exactly.
 */
#include "game/diagnostics/PopupRating.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/GameStateManager.h"
#include "game/ui/UIManager.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lurk {
namespace {

const DateTime kNow = DateTime::Make(2026, 12, 23, 10, 0, 0);

TEST(RatingRules, AnOfferIsDueEveryKthPlayAfterAWinOnceTheDateHasPassed) {
  struct Case {
    const char* what;
    GameState state;
    int k;
    std::int64_t n;
    DateTime last;
    bool due;
  };
  const DateTime past = kNow.AddDays(-1), future = kNow.AddDays(1);
  // An offer is due when n + 1 is a multiple of k: 9 + 1 = 10 fits 5, while 10 + 1 = 11 does not.
  // A k of zero or less must be refused before dividing, as a remainder by zero is undefined. The
  // date has to lie strictly in the past, so the exact moment is still too early.
  const Case cases[] = {
      {"win at play 9 of 5", GameState::Complete, 5, 9, past, true},
      {"win at play 4 of 5", GameState::Complete, 5, 4, past, true},
      {"win at play 10 of 5", GameState::Complete, 5, 10, past, false},
      {"a loss never offers", GameState::GameOver, 5, 9, past, false},
      {"waiting for the win is not yet a win", GameState::WaitComplete, 5, 9, past, false},
      {"before the stored date", GameState::Complete, 5, 9, future, false},
      {"exactly at the stored date", GameState::Complete, 5, 9, kNow, false},
      {"every win with k 1", GameState::Complete, 1, 0, past, true},
      {"k 0 never offers", GameState::Complete, 0, 9, past, false},
      {"negative k never offers", GameState::Complete, -5, 9, past, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PopupRating::IsDue(c.state, c.k, c.n, kNow, c.last), c.due) << c.what;
}

class RatingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Main().DeleteAll();
    ServiceNotices::Install(notices);
    world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    Scene& scene = world.scene();
    GameObject* go = scene.CreateGameObject("PopupRating");
    // Inactive until the panel, texts and buttons are assigned, because they are used when the
    // popup wakes.
    go->SetActive(false);
    popup = go->AddComponent<PopupRating>();
    panel = scene.CreateGameObject("Panel", &go->transform());
    popup->panel = panel;
    popup->title = scene.CreateGameObject("Title", &panel->transform())->AddComponent<Text>();
    popup->message = scene.CreateGameObject("Message", &panel->transform())->AddComponent<Text>();
    for (const char* name : {"Star1", "Star2", "Star3"})
      popup->lowButtons.push_back(scene.CreateGameObject(name, &panel->transform())->AddComponent<Button>());
    for (const char* name : {"Star4", "Star5"})
      popup->highButtons.push_back(scene.CreateGameObject(name, &panel->transform())->AddComponent<Button>());
    later = scene.CreateGameObject("Later", &panel->transform())->AddComponent<Button>();
    popup->laterButton = later;
    go->SetActive(true);
    // The hook is static and captures this fixture, so TearDown has to clear it before the fixture
    // is gone.
    PopupRating::openStorePage = [this] { ++storeVisits; };
    world.Step();
  }
  void TearDown() override {
    PopupRating::openStorePage = nullptr;
    ServiceNotices::Install(nullptr);
  }
  int Toasts(const std::string& text) const {
    int n = 0;
    for (const auto& t : notices->Toasts()) n += t.text == text ? 1 : 0;
    return n;
  }
  void Seconds(float s) {
    // Adding a half rounds to the nearest frame, so 1.4 s is 84 frames even if the float product
    // falls just below that.
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) world.Step(1.0f / 60.0f);
  }
  static bool Logged(const LogCapture& log, const std::string& event) {
    return log.Contains("[Analytics] " + AnalyticsManager::NormalizeEventName(event));
  }

  // Declared before the world, so the clock is fixed before anything is built and is released only
  // after the world is destroyed.
  ScopedLocalClock clock{kNow};
  std::shared_ptr<testing::FakeNotices> notices = std::make_shared<testing::FakeNotices>();
  World world;
  PopupRating* popup = nullptr;
  GameObject* panel = nullptr;
  Button* later = nullptr;
  int storeVisits = 0;
};

TEST_F(RatingTest, ThePopupShowsItsTextAndBringsLaterBackAfterOneAndAHalfSeconds) {
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(popup->message->text(), popup->messagesString);
  LogCapture log;
  world.time().timeScale = 0.0f;  // real time: the wait does not stop while the game is paused
  popup->Ins_Show();
  EXPECT_TRUE(Logged(log, "Rate_Offer"));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(later->gameObject()->activeSelf());
  // The checks at 1.4 s and 1.6 s bracket the wait of one and a half seconds.
  Seconds(1.4f);
  EXPECT_FALSE(later->gameObject()->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(later->gameObject()->activeSelf());
}

TEST_F(RatingTest, LaterWaitsADayThenGoesStraightToTheStorePage) {
  LogCapture log;
  popup->Ins_Show();
  EXPECT_FALSE(later->Press()) << "hidden for the first 1.5 s";
  Seconds(1.6f);
  later->Press();
  EXPECT_TRUE(Logged(log, "Rate_Close"));
  EXPECT_FALSE(panel->activeSelf());
  // This flag is what sends the next offer past the popup and directly to the store page.
  EXPECT_TRUE(PopupRating::IsAutoPromtRate());
  EXPECT_EQ(PopupRating::LastTimePromtRate(), kNow.AddDays(1));

  popup->Ins_Show();
  EXPECT_FALSE(panel->activeSelf()) << "no popup the second time";
  EXPECT_EQ(storeVisits, 1);
  EXPECT_EQ(PopupRating::LastTimePromtRate(), kNow.AddDays(7));
  EXPECT_EQ(Toasts(PopupRating::kThanks), 0);
  // After a visit to the store page the thanks come with a short delay, so the count is 0 right
  // after the call and 1 by 0.55 s. A low star thanks at once.
  Seconds(0.55f);
  EXPECT_EQ(Toasts(PopupRating::kThanks), 1);
}

TEST_F(RatingTest, ALowStarWaitsThreeDaysAndThanks) {
  LogCapture log;
  popup->Ins_Show();
  // Index 1 is the second star, and the logged event name counts from one, hence "Rate_Low_Star2".
  popup->lowButtons[1]->Press();
  EXPECT_TRUE(Logged(log, "Rate_Low_Star2"));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Toasts(PopupRating::kThanks), 1);
  EXPECT_EQ(storeVisits, 0);
  // A low star sets the same flag as "later", though it opens no page now.
  EXPECT_TRUE(PopupRating::IsAutoPromtRate());
  EXPECT_EQ(PopupRating::LastTimePromtRate(), kNow.AddDays(3));
}

TEST_F(RatingTest, AHighStarOpensTheStorePageAndWaitsAWeek) {
  LogCapture log;
  popup->Ins_Show();
  popup->highButtons[0]->Press();
  EXPECT_TRUE(Logged(log, "Rate_High"));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(storeVisits, 1);
  EXPECT_FALSE(PopupRating::IsAutoPromtRate()) << "the next due offer shows the popup again";
  EXPECT_EQ(PopupRating::LastTimePromtRate(), kNow.AddDays(7));
  Seconds(0.55f);
  EXPECT_EQ(Toasts(PopupRating::kThanks), 1);
}

TEST_F(RatingTest, AStorePageThatCannotOpenIsLoggedAndChangesNothing) {
  // A failing hook must not let its exception out of the button press. The popup logs it and gives
  // up the rest of the answer.
  PopupRating::openStorePage = [] { throw std::runtime_error("no browser"); };
  LogCapture log;
  popup->Ins_Show();
  popup->highButtons[1]->Press();
  EXPECT_TRUE(log.Contains("Unable to open URL: no browser"));
  // Longer than the usual delay of the thanks, so a toast that was still scheduled would have
  // appeared by now. The date keeps its 1999 default, so the failed visit does not postpone the
  // next offer.
  Seconds(1.0f);
  EXPECT_EQ(Toasts(PopupRating::kThanks), 0);
  EXPECT_EQ(PopupRating::LastTimePromtRate(), DateTime::Make(1999, 1, 1));
}

TEST_F(RatingTest, AnUnreadableStoredDateDoesNotHoldTheOfferBack) {
  Settings::Main().SetString(PopupRating::kLastTimePromtRate, "not a date");
  EXPECT_EQ(PopupRating::LastTimePromtRate(), DateTime::Make(1999, 1, 1));
  // The date is saved as text, so getting the same moment back checks both the writing and the
  // reading.
  PopupRating::SetLastTimePromtRate(kNow.AddDays(2));
  EXPECT_EQ(PopupRating::LastTimePromtRate(), kNow.AddDays(2)) << "stored in the general date format";
}

TEST_F(RatingTest, ShowOffersNothingOutsideAWin) {
  GameStateManager::GameOver();
  // Show asks for the current game state first, and a lost game ends it before either the popup or
  // the store page is reached.
  PopupRating::Show();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(storeVisits, 0);
}

// With its panel animation the popup waits for the show to finish before the 1.5 s of "later",
// and the high star reaches the store page after the hide.
TEST_F(RatingTest, WithAPanelAnimationLaterWaitsForTheShowToFinish) {
  world.scene().CreateGameObject("UIManager")->AddComponent<UIManager>();  // runs the panels' routines
  panel->AddComponent<RectTransform>();
  UIAnimation* anim = panel->AddComponent<UIAnimation>();
  anim->timeAnimationIn = 0.5f;
  popup->anim = anim;
  panel->SetActive(true);  // as a scene loads it: the panel hides itself when it starts
  world.Step();
  EXPECT_FALSE(panel->activeSelf());
  popup->Ins_Show();
  world.Step();
  EXPECT_TRUE(popup->IsAnimation());
  // The show takes 0.5 s here, and only then does the wait for "later" begin. The next 1.4 s
  // therefore stay short of it although about 1.9 s have passed since the offer.
  Seconds(0.5f);
  EXPECT_EQ(popup->Status(), UIAnimStatus::IsShow);
  Seconds(1.4f);
  EXPECT_FALSE(later->gameObject()->activeSelf()) << "1.5 s count from the end of the show";
  Seconds(0.2f);
  EXPECT_TRUE(later->gameObject()->activeSelf());
  // With an animation the press only starts the hide, and the store page opens when the hide has
  // ended. Without one it opens during the press itself.
  ASSERT_TRUE(popup->highButtons[0]->Press());
  EXPECT_EQ(storeVisits, 0) << "the store page waits for the hide";
  Seconds(0.5f);
  EXPECT_EQ(storeVisits, 1);
  EXPECT_EQ(popup->Status(), UIAnimStatus::IsHide);
}

TEST(RatingWithoutPopup, ShowReportsTheMissingPopup) {
  LogCapture log;
  // No scene exists here, so the static call finds no popup and must log that instead of using
  // one.
  PopupRating::Show();
  EXPECT_TRUE(log.Contains("PopupRating NULL"));
}

}  // namespace
}  // namespace lurk
