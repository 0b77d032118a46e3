// The guarded properties of the profile: the money rule with its coin ceiling, counters that
// never go back, the sticky A/B group, the repaired coin multiplier, the time-limited ad removal
// and the cached star total.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "engine/log/Log.h"
#include "engine/time/DateTime.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/DateTimeConverter.h"
#include "game/data/UserData.h"

namespace lurk {
namespace {

using datatest::DataTest;

// A currency listener receives the size of the move without a sign and then the new balance, so
// spending from 150 down to 30 is heard as {120, 30}. The defaulted comparison lets a whole list
// of events be checked with one EXPECT_EQ.
struct MoneyEvent {
  int changed;
  int current;
  bool operator==(const MoneyEvent&) const = default;
};

TEST_F(DataTest, MoneyRuleBooksEarningAndSpending) {
  struct Step {
    int write;
    int coin, earn, spend;
    std::vector<MoneyEvent> events;  // raised by this write
  };
  // All rows run on one profile, so each starts from the balance and totals the row before it
  // left, and reordering them changes the expected numbers. In the last row the step from 30 to
  // -20 books 50 as spent, 120 + 50 = 170, while the earned total stays at 150.
  const Step steps[] = {
      {100, 100, 100, 0, {{100, 100}}},
      {150, 150, 150, 0, {{50, 150}}},
      {30, 30, 150, 120, {{120, 30}}},
      {30, 30, 150, 120, {}},             // same value: nothing booked, nothing raised
      {-20, -20, 150, 170, {{50, -20}}},  // no lower bound: callers check before spending
  };
  UserData user;
  std::vector<MoneyEvent> seen;
  // The event belongs to the class, not to `user`, so it hears writes on any profile. The address
  // of the local vector serves as the listener's key.
  UserData::OnCoinChanged.Add({&seen, [&seen](int c, int v) { seen.push_back({c, v}); }});
  for (const Step& s : steps) {
    SCOPED_TRACE(s.write);
    // Emptied before each write, so an expected empty list proves that this very write raised
    // nothing.
    seen.clear();
    user.totalCoin(s.write);
    EXPECT_EQ(user.coin, s.coin);
    EXPECT_EQ(user.totalCoinEarn, s.earn);
    EXPECT_EQ(user.totalCoinSpend, s.spend);
    EXPECT_EQ(seen, s.events);
  }
}

TEST_F(DataTest, GemsAndStarsFollowTheMoneyRuleWithoutCeiling) {
  UserData user;
  std::vector<MoneyEvent> gems, stars;
  UserData::OnDiamondChanged.Add({&gems, [&gems](int c, int v) { gems.push_back({c, v}); }});
  UserData::OnStarChanged.Add({&stars, [&stars](int c, int v) { stars.push_back({c, v}); }});
  // Both amounts lie above the 100000 at which a coin balance is reset. The second write even
  // finds 200000 already held, and still books an ordinary 50000 of spending.
  user.totalDiamond(200000);
  user.totalDiamond(150000);
  user.totalStar(7);
  EXPECT_EQ(user.diamond, 150000);
  EXPECT_EQ(user.totalDiamondEarn, 200000);
  EXPECT_EQ(user.totalDiamondSpend, 50000);
  EXPECT_EQ(gems, (std::vector<MoneyEvent>{{200000, 200000}, {50000, 150000}}));
  EXPECT_EQ(user.totalStarEarn, 7);
  EXPECT_EQ(stars, (std::vector<MoneyEvent>{{7, 7}}));
  // Gems, stars and coins keep separate listener lists. This also shows that no coin listener was
  // left over from another test.
  EXPECT_TRUE(UserData::OnCoinChanged.Empty());
}

// The ceiling is tested against the balance already held, not the value being written. With 100000
// stored, even a write of 5 is dropped: the balance becomes 100, both totals go to 0 and listeners
// hear nothing.
TEST_F(DataTest, CoinCeilingResetsTheBalanceWithAToast) {
  for (int write : {5, 100000, 250000}) {
    SCOPED_TRACE(write);
    UserData user;
    // The fields are set directly because going through totalCoin would book the amount and apply
    // the rule under test.
    user.coin = 100000;
    user.totalCoinEarn = 7;
    user.totalCoinSpend = 8;
    std::vector<std::string> toasts;
    DataHooks::showErrorToast = [&toasts](const std::string& m) { toasts.push_back(m); };
    int events = 0;
    UserData::OnCoinChanged.Add({&events, [&events](int, int) { ++events; }});
    user.totalCoin(write);
    EXPECT_EQ(user.coin, 100);
    EXPECT_EQ(user.totalCoinEarn, 0);
    EXPECT_EQ(user.totalCoinSpend, 0);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(toasts, std::vector<std::string>{"Don't do that!"});
    // The listener refers to this round's counter, so it has to go before the counter leaves scope
    // and the next round adds its own.
    UserData::OnCoinChanged.Clear();
  }
  // By default the message goes to the toast service (which says so while it has no panel).
  DataHooks::Reset();
  UserData tampered;
  tampered.coin = 123456;
  LogCapture log;
  tampered.totalCoin(1);
  EXPECT_TRUE(log.Contains("[UIToast]"));
  EXPECT_EQ(tampered.coin, 100);
  // Just below the ceiling a write is an ordinary one, even one that crosses it.
  UserData user;
  // The held 99999 is what counts, so 100005 is stored as written. Only a later write would find a
  // balance over the ceiling and reset it.
  user.coin = 99999;
  user.totalCoin(100005);
  EXPECT_EQ(user.coin, 100005);
}

// Going from 2,000,000,000 to -2,000,000,000 is a move of 4,000,000,000, more than an int can
// hold. The total stops at the largest int instead of wrapping, and the way back does the same to
// the earned side.
TEST_F(DataTest, MoneyTotalsSaturateInsteadOfOverflowing) {
  UserData user;
  user.totalDiamond(2'000'000'000);
  user.totalDiamond(-2'000'000'000);
  EXPECT_EQ(user.totalDiamondSpend, 2'147'483'647);
  user.totalDiamond(2'000'000'000);
  EXPECT_EQ(user.totalDiamondEarn, 2'147'483'647);
}

TEST_F(DataTest, CountersOnlyTakePositiveNewValues) {
  UserData user;
  // Starting from 4 makes a wrongly accepted 0 or -3 visible. The two counters left at 0 cover the
  // same refusal from the default value.
  user.session = 4;
  user.totalPlay = 4;
  user.totalPurchased = 4;
  for (int v : {0, -3}) {
    user.Session(v);
    user.TotalPlay(v);
    user.TotalTimePlay(v);
    user.TotalAdBanner(v);
    user.TotalPurchased(v);
  }
  EXPECT_EQ(user.session, 4);
  EXPECT_EQ(user.totalPlay, 4);
  EXPECT_EQ(user.totalTimePlay, 0);
  EXPECT_EQ(user.totalAdBanner, 0);
  EXPECT_EQ(user.totalPurchased, 4);
  user.Session(5);
  user.TotalPlay(9);
  // A lower value is taken as long as it is above zero: 4 becomes 1 here. The setter refuses zero
  // and negatives, not a decrease.
  user.TotalPurchased(1);
  EXPECT_EQ(user.session, 5);
  EXPECT_EQ(user.totalPlay, 9);
  EXPECT_EQ(user.totalPurchased, 1);
  user.Source("");
  EXPECT_EQ(user.source, "");
  user.Source("ads");
  // An empty source never replaces a known one, so a caller without attribution data cannot wipe
  // it.
  user.Source("");
  EXPECT_EQ(user.source, "ads");
  // Versions take any different value, 0 included.
  user.VersionCurrent(0);
  EXPECT_EQ(user.versionCurrent, 0);
}

TEST_F(DataTest, FirstAbGroupSticks) {
  // With no group set, the first read draws one and stores it. Later reads and writes must leave
  // that choice alone.
  UserData drawn;
  const std::string first = drawn.ABTesting();
  EXPECT_TRUE(first == "A" || first == "B" || first == "C") << first;
  EXPECT_EQ(drawn.ABTesting(), first);
  // The written group is picked to differ from the drawn one, so an overwrite would show whichever
  // letter came up.
  drawn.ABTesting(first == "B" ? "C" : "B");
  EXPECT_EQ(drawn.ABTesting(), first);

  UserData given;
  // An empty string does not count as a group, so "B" is still the first one given and "A" comes
  // too late.
  given.ABTesting("");
  given.ABTesting("B");
  given.ABTesting("A");
  EXPECT_EQ(given.ABTesting(), "B");
}

TEST_F(DataTest, CoinMultiplierOutsideOneToTwoIsRepaired) {
  struct Case {
    float stored, read;
  };
  // The accepted range includes 1 and excludes 2, so 1.999 passes while 2.0 falls back to 1. The
  // getter also writes the repaired value into the field, which is why both are checked.
  for (const Case& c : {Case{1.5f, 1.5f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{0.99f, 1.0f},
                        Case{-3.0f, 1.0f}, Case{1.999f, 1.999f}}) {
    SCOPED_TRACE(c.stored);
    UserData user;
    user._scaleCoin = c.stored;
    EXPECT_FLOAT_EQ(user.scaleCoin(), c.read);
    EXPECT_FLOAT_EQ(user._scaleCoin, c.read);
  }
}

TEST_F(DataTest, TimeLimitedAdRemovalMoreThanThirtyDaysAwayIsCut) {
  // Ticks are 100 ns long, so a day is 86,400 s times 10,000,000 and a minute is 60 s times the
  // same factor.
  constexpr std::int64_t day = 864'000'000'000LL;
  constexpr std::int64_t minute = 600'000'000LL;
  const std::int64_t now = datatest::NowTicks();
  struct Case {
    const char* what;
    std::int64_t stored, read;
  };
  // Only a date strictly more than 30 days away is cut, and it is cut to one minute from now
  // rather than to the limit. Zero and past dates pass unchanged. The exact comparison relies on
  // the getter seeing the same current time as `now`.
  const Case cases[] = {
      {"none", 0, 0},
      {"10 days ahead", now + 10 * day, now + 10 * day},
      {"exactly 30 days ahead", now + 30 * day, now + 30 * day},
      {"40 days ahead", now + 40 * day, now + minute},
      {"in the past", now - day, now - day},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserData user;
    user._limitedDateTime = c.stored;
    EXPECT_EQ(user.limitedDateTime(), c.read);
    EXPECT_EQ(user._limitedDateTime, c.read);
  }
}

TEST_F(DataTest, WritingAdRemovalAsksTheAdFacadeAgain) {
  int setArea = 0;
  std::vector<std::string> properties;
  DataHooks::adsSetArea = [&setArea] { ++setArea; };
  DataHooks::setUserProperty = [&properties](const std::string& n, const std::string& v) {
    properties.push_back(n + "=" + v);
  };
  UserData user;
  user.isRemovedAds(false);  // unchanged
  user.isRemovedAds(true);
  user.limitedDateTime(0);  // not above 0
  user.limitedDateTime(42);
  user.limitedDateTime(42);  // unchanged
  // One call comes from switching the removal on and one from the accepted date 42. Only the date
  // is also reported as a user property.
  EXPECT_EQ(setArea, 2);
  EXPECT_EQ(properties, std::vector<std::string>{"Limited=42"});
}

TEST_F(DataTest, StarTotalIsCachedUntilWritten) {
  DataManager::StagesAsset = std::make_shared<StagesAsset>();
  for (int stars : {3, 2, 0}) {
    auto s = std::make_shared<StageData>();
    s->star = stars;
    DataManager::StagesAsset->list.push_back(s);
  }
  UserData user;
  int events = 0;
  UserData::OnStarChanged.Add({&events, [&events](int, int) { ++events; }});
  // The first read adds up the stages, 3 + 2 + 0 = 5, and keeps the sum in `star`. It is not a
  // write, so nothing is booked as earned and no listener is called.
  EXPECT_EQ(user.totalStar(), 5);
  EXPECT_EQ(user.star, 5);
  EXPECT_EQ(user.totalStarEarn, 0);
  EXPECT_EQ(events, 0);
  // The stages now add up to 8, but the cached 5 is still returned. Code that changes a stage's
  // stars must write the new total itself.
  DataManager::StagesAsset->list[2]->star = 3;
  EXPECT_EQ(user.totalStar(), 5);
  user.totalStar(8);
  EXPECT_EQ(user.totalStar(), 8);
  EXPECT_EQ(events, 1);
}

TEST_F(DataTest, UnlockedStageCountFollowsTheCatalogue) {
  UserData user;
  user.totalStageUnlocked = 7;
  EXPECT_EQ(user.TotalStageUnlocked(), 1);  // no catalogue: answer 1, field untouched
  EXPECT_EQ(user.totalStageUnlocked, 7);
  DataManager::StagesAsset = std::make_shared<StagesAsset>();
  for (auto [unlocked, price] :
       {std::pair{true, 0}, std::pair{true, -1}, std::pair{false, 2}, std::pair{true, 4}}) {
    auto s = std::make_shared<StageData>();
    s->isUnlocked = unlocked;
    s->unlockPrice = price;
    DataManager::StagesAsset->list.push_back(s);
  }
  // Three of the four stages are flagged as unlocked but only two count, so the flag alone does
  // not decide and the price matters too. With a catalogue present the result is also stored in
  // the field.
  EXPECT_EQ(user.TotalStageUnlocked(), 2);
  EXPECT_EQ(user.totalStageUnlocked, 2);
}

TEST_F(DataTest, UnreadableTimeStampsReadAsTheLongAgoDefault) {
  UserData user;
  EXPECT_EQ(user.lastTimeUpdate, "1/1/1999 12:00:00 AM");
  EXPECT_EQ(user.fistTimeOpen, datatest::NowText());
  // Empty text, plain words and an impossible month and day all fall back to 1999 instead of
  // failing, so the elapsed time comes out at more than 27 years.
  for (const char* text : {"", "yesterday", "13/45/2026 9:00:00 AM"}) {
    user.lastTimeUpdate = text;
    EXPECT_GT(user.SecondsSinceLastUpdate(), 27.0 * 365 * 86400) << text;
  }
  // The ISO form is read as well as the general one. Ten minutes before the test clock's noon
  // gives exactly 600 seconds.
  user.lastTimeUpdate = "2026-12-23T11:50:00";
  EXPECT_DOUBLE_EQ(user.SecondsSinceLastUpdate(), 600.0);
}

}  // namespace
}  // namespace lurk

namespace lurk {
namespace {

using datatest::DataTest;

TEST_F(DataTest, CountDownTexts) {
  struct Case {
    double remaining;
    const char* text;
  };
  // Hours appear only when there are some, so 90 s is "01:30". Whole days are dropped: 93600 s is
  // 26 hours and reads "02:00:00". Nothing left, or a time already past, gives an empty text.
  const Case cases[] = {{90, "01:30"}, {3723, "01:02:03"}, {93600, "02:00:00"}, {-5, ""},
                        {0, ""},       {59, "00:59"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeConverter::ToCountDown(DateTimeConverter::ToDateTime(datatest::NowText(c.remaining))),
              c.text)
        << c.remaining;
  }
  EXPECT_EQ(DateTimeConverter::ToDateTime("no date at all").Ticks(),
            DateTimeConverter::DefaultDateTime().Ticks());
  EXPECT_EQ(DateTimeConverter::DefaultDateTime().Year(), 1999);
}

}  // namespace
}  // namespace lurk
