// The coin service, the reward popup and the offer bar as a player sees them.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/screens/CoinFly.h"
#include "game/screens/CoinManager.h"
#include "game/screens/CountingText.h"
#include "game/screens/PopupReward.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIReward.h"

namespace lurk {
namespace {

using testing::ScreensWorld;

// Checks the coin balance, the reward popup and the offer bar through the widgets that show them.
// SetUp puts the coin display and the popup on one canvas and takes a step before a test body
// starts. The tests then call CoinManager and PopupReward through their static functions, let time
// pass with Step or Run, and read labels, buttons and particle counts back. A check made with no
// Step or Run before it is deliberate: it shows what happens inside the call itself.
struct CoinsTest : ::testing::Test {
  void SetUp() override {
    coins = MakeCoinDisplay(w.canvas);
    reward = MakeRewardPopup(w.canvas);
    w.Step();
    ASSERT_NE(DataManager::UserData(), nullptr);
  }
  std::string Display() const { return coins->number->text->text(); }
  ScreensWorld w;
  CoinManager* coins = nullptr;
  PopupReward* reward = nullptr;
};

TEST_F(CoinsTest, GainsFlyCoinsUpToTwentyAndCountTheDisplayUp) {
  struct Case {
    int gain;
    int flying;
  };
  // The expected count is one more than the gain, capped at 20: 5 gives 6, 18 gives 19, 19 just
  // reaches the cap, and 150 stays on it.
  const Case cases[] = {{5, 6}, {18, 19}, {19, 20}, {150, 20}};
  Transform* source = PopupReward::RewardTransform();
  for (const Case& c : cases) {
    // Read again in each round, because the rounds share one world and the balance carries over.
    const int before = CoinManager::totalCoin();
    CoinManager::Add(c.gain, source, nullptr);
    EXPECT_EQ(coins->particle->lastEmitted, c.flying) << c.gain;
    EXPECT_EQ(CoinManager::totalCoin(), before + c.gain);
    // No frame has run since Add, so the balance is already the new one while the label still
    // shows the old one.
    EXPECT_EQ(Display(), std::to_string(before)) << "the counter starts from the old balance";
    w.Run(1.0f);
    EXPECT_EQ(Display(), std::to_string(before + c.gain));
    EXPECT_EQ(coins->particle->flying(), 0) << "every coin has landed";
  }
}

TEST_F(CoinsTest, SpendingUpdatesAtOnceAndAGainWithoutSourceFliesNothing) {
  CoinManager::Add(100);
  w.Run(1.0f);
  // A marker that is no possible coin count, so finding it unchanged proves that nothing was
  // emitted.
  coins->particle->lastEmitted = -1;
  CoinManager::Add(-50);
  // Read without a step in between: 100 - 50 has to be in the label as soon as Add returns.
  EXPECT_EQ(Display(), "50");
  EXPECT_EQ(coins->particle->lastEmitted, -1);
  CoinManager::Add(10, nullptr, nullptr);
  EXPECT_EQ(coins->particle->lastEmitted, -1);
  // Only the spending counts, as a positive figure; the gains of 100 and 10 leave it alone.
  EXPECT_EQ(DataManager::UserData()->totalCoinSpend, 50);
}

TEST_F(CoinsTest, CoinsForAVideoPaysOnlyOnSuccess) {
  std::vector<AdEvent> answers;
  CoinManager::GetByAds(nullptr, "MoreCoinInMain", [&answers](AdEvent e) { answers.push_back(e); });
  w.Step(30);
  EXPECT_TRUE(ScreensWorld::PopupShowing("Hello"));
  EXPECT_EQ(PopupMessage::instance->message->text(), "Function is not availble now!");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], AdEvent::Success);
  EXPECT_EQ(CoinManager::totalCoin(), 200);
  EXPECT_EQ(UIToast::instance->message->text(), "Thanks for loving me...!");

  Reachability::SetOverride(NetworkReachability::NotReachable);
  CoinManager::GetByAds(nullptr, "MoreCoinInMain", [&answers](AdEvent e) { answers.push_back(e); });
  // No frame runs after the second request, so the refusal has to arrive within the call.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_NE(answers[1], AdEvent::Success);
  EXPECT_EQ(CoinManager::totalCoin(), 200);
  // The argument is the font size of the plus sign; the 200 is the amount paid for a video.
  EXPECT_EQ(CoinManager::CoinByAdsFormat(40), "<size=40>+</size>200");
}

TEST_F(CoinsTest, ClaimingTheCoinOfferOpensTheGiftAndClosesAQuarterSecondLater) {
  int claims = 0, hides = 0;
  PopupReward::Show([&claims] { ++claims; }, [&hides] { ++hides; }, "+150", "Thanks for play!", false);
  w.Step(30);
  EXPECT_EQ(reward->anim->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(reward->titleReward->text(), "+150");
  EXPECT_TRUE(ScreensWorld::Shown(reward->claimByAdsButton));
  EXPECT_FALSE(ScreensWorld::Shown(reward->claimButton));
  EXPECT_TRUE(ScreensWorld::Shown(reward->closeButton));
  EXPECT_EQ(reward->giftTrigger, "Idle") << "the coin sack is a cover picture";

  ASSERT_TRUE(reward->claimByAdsButton->Press());
  EXPECT_EQ(claims, 1);
  // The callback given to Show only counts here, so the test itself makes the call that starts the
  // opening.
  PopupReward::Claim();
  EXPECT_FALSE(ScreensWorld::Shown(reward->claimByAdsButton));
  EXPECT_FALSE(ScreensWorld::Shown(reward->closeButton));
  w.Run(0.7f);
  EXPECT_TRUE(reward->giftCanvas->activeSelf()) << "still shaking for 0.75 s";
  // The two runs bracket the 0.75 s of shaking: the gift is still there at 0.7 s and gone at 0.8
  // s.
  w.Run(0.1f);
  EXPECT_FALSE(reward->giftCanvas->activeSelf());
  EXPECT_TRUE(reward->rewardCanvas->activeSelf());
  EXPECT_EQ(hides, 0);
  // Opening at 0.75 s plus the quarter second gives 1.0 s, so no hide is reported at 0.8 s and one
  // is at 1.1 s.
  w.Run(0.3f);
  EXPECT_EQ(hides, 1);
  w.Run(0.5f);
  EXPECT_EQ(reward->anim->Status(), UIAnimStatus::IsHide);
}

TEST_F(CoinsTest, AnAutomaticOfferShowsNoButtonsAndOpensByItself) {
  int hides = 0;
  PopupReward::Show(
      nullptr, [&hides] { ++hides; }, "Special offer", "Get it right now!", nullptr, nullptr, true);
  w.Step(2);
  for (Button* b :
       {reward->claimButton, reward->claimByAdsButton, reward->selectButton, reward->closeButton}) {
    EXPECT_FALSE(ScreensWorld::Shown(b)) << b->gameObject()->name;
  }
  EXPECT_EQ(reward->titleReward->text(), "SPECIAL OFFER");
  // Nothing is pressed in these two seconds; the gift opens, the callback runs once and the popup
  // closes by itself.
  w.Run(2.0f);
  EXPECT_EQ(reward->giftTrigger, "Highlight");
  EXPECT_TRUE(reward->rewardCanvas->activeSelf());
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(reward->anim->Status(), UIAnimStatus::IsHide);
}

TEST_F(CoinsTest, TheOfferBarShowsTheShareOfWinsTowardsTheNextOffer) {
  Scene& scene = w.world->scene();
  GameObject* go = scene.CreateGameObject("Bar", &w.canvas->transform());
  go->AddComponent<RectTransform>();
  auto* bar = go->AddComponent<UIReward>();
  bar->sliderProcess = go->AddComponent<Slider>();
  bar->processStatus = scene.CreateGameObject("Text", &go->transform())->AddComponent<Text>();
  bar->imgFill = scene.CreateGameObject("Fill", &go->transform())->AddComponent<Image>();
  // Two wins out of the five an offer takes give 2 / 5 = 0.4 on the slider, and the fill image
  // gets the rest, 0.6.
  DataManager::UserData()->rewardStep = 2;
  bar->Init();
  w.Run(0.5f);
  EXPECT_FLOAT_EQ(bar->sliderProcess->value(), 0.4f);
  EXPECT_EQ(bar->processStatus->text(), "40%");
  EXPECT_FLOAT_EQ(bar->imgFill->fillAmount, 0.6f);
  DataManager::UserData()->rewardStep = 0;
  bar->Init();
  // Unlike the rise above, which is given half a second, the drop is checked without a frame in
  // between.
  EXPECT_FLOAT_EQ(bar->sliderProcess->value(), 0.0f) << "back to zero at once";
  EXPECT_EQ(bar->processStatus->text(), "0%");
}

}  // namespace
}  // namespace lurk
