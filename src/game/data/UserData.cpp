/*
 * Applies the profile's money rule and keeps its time stamps, ad removal state and save record.
 * The balance setters take the new balance, not a difference, and pass it to ApplyMoney, which
 * books the change, stores the balance and then tells the listeners. Time stamps are held as text
 * and converted on access. Some getters, such as scaleCoin and totalStar, write to their field, so
 * a read can change what is saved next. Hooks in DataHooks are optional and tested before each
 * call.
 */
#include "game/data/UserData.h"

#include <limits>

#include "engine/time/DateTime.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/DateTimeConverter.h"
#include "game/data/ItemExtend.h"
#include "game/data/SaveText.h"
#include "game/data/StagesAsset.h"

namespace lurk {

namespace {
// Books the change of a balance into its earn or spend total and announces it. Totals and the
// announced size saturate instead of overflowing on absurd values.
void ApplyMoney(int& balance, int& earn, int& spend, UserData::MoneyChangedEvent& event, int value) {
  if (value == balance) return;
  // Computed in 64 bits because the difference of two ints may not fit an int: going from
  // -2000000000 to 2000000000 is a change of 4000000000.
  const std::int64_t change = static_cast<std::int64_t>(value) - balance;
  const std::int64_t size = change < 0 ? -change : change;
  // The sign picks the total: a balance going from 50 to 30 adds 20 to spend and announces 20 with
  // the new balance 30.
  int& total = change < 0 ? spend : earn;
  const std::int64_t booked = static_cast<std::int64_t>(total) + size;
  total =
      booked > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(booked);
  // Stored before the event fires, so a listener that reads the balance back sees the new value.
  balance = value;
  const int announced =
      size > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(size);
  event.Invoke(announced, value);
}

int CountStarsOfCatalogue() { return ItemExtend::totalStar(); }
}  // namespace

UserData::UserData()
    : lastTimeUpdate(DateTimeConverter::ToText(DateTimeConverter::DefaultDateTime())),
      fistTimeOpen(DateTimeConverter::ToText(DateTime::Now())) {}

DateTime UserData::LastTimeUpdate() const { return DateTimeConverter::ToDateTime(lastTimeUpdate); }
void UserData::LastTimeUpdate(DateTime value) { lastTimeUpdate = DateTimeConverter::ToText(value); }
void UserData::LastTimeUpdateNow() { LastTimeUpdate(DateTime::Now()); }
double UserData::SecondsSinceLastUpdate() const {
  return (DateTime::Now() - LastTimeUpdate()).TotalSeconds();
}
DateTime UserData::FistTimeOpen() const { return DateTimeConverter::ToDateTime(fistTimeOpen); }
void UserData::FistTimeOpen(DateTime value) { fistTimeOpen = DateTimeConverter::ToText(value); }

// The hook runs only on a real change and after the field is set, so it can read the new state.
void UserData::isRemovedAds(bool value) {
  if (value == _isRemovedAds) return;
  _isRemovedAds = value;
  if (DataHooks::adsSetArea) DataHooks::adsSetArea();
}

float UserData::scaleCoin() {
  // Written as a negated range test so a stored NaN is repaired too.
  if (!(_scaleCoin >= 1.0f && _scaleCoin < 2.0f)) _scaleCoin = 1.0f;
  return _scaleCoin;
}

// Stores the value as given; one outside [1, 2) is put back to 1 by the next read through
// scaleCoin().
void UserData::scaleCoin(float value) {
  if (value != _scaleCoin) _scaleCoin = value;
}

// Ends up to 30 days ahead are answered unchanged, and so are 0 and ends already past. The
// shortened end is stored, so later reads give the same tick instead of sliding a minute ahead
// each time.
std::int64_t UserData::limitedDateTime() {
  const DateTime now = DateTime::Now();
  const std::int64_t limit = (now + TimeSpan::FromDays(30)).Ticks();
  if (_limitedDateTime <= limit) return _limitedDateTime;
  _limitedDateTime = (now + TimeSpan::FromMinutes(1)).Ticks();
  return _limitedDateTime;
}

// Zero and negative values are ignored, so this setter cannot clear a running limit. The 30-day
// cut is applied on reading, not here.
void UserData::limitedDateTime(std::int64_t value) {
  if (value <= 0 || value == _limitedDateTime) return;
  _limitedDateTime = value;
  if (DataHooks::setUserProperty) DataHooks::setUserProperty("Limited", std::to_string(value));
  if (DataHooks::adsSetArea) DataHooks::adsSetArea();
}

// The ceiling is tested against the balance held before the call, and `value` is dropped when it
// trips. A set from 99000 to 120000 goes through; the next set, whatever its value, leaves 100
// coins and both totals at 0. That branch does not invoke OnCoinChanged.
void UserData::totalCoin(int value) {
  if (coin >= CoinCeiling) {
    if (DataHooks::showErrorToast) DataHooks::showErrorToast(CeilingToast);
    coin = CoinAfterCeiling;
    totalCoinEarn = 0;
    totalCoinSpend = 0;
    return;
  }
  ApplyMoney(coin, totalCoinEarn, totalCoinSpend, OnCoinChanged, value);
}

void UserData::totalDiamond(int value) {
  ApplyMoney(diamond, totalDiamondEarn, totalDiamondSpend, OnDiamondChanged, value);
}

// Zero doubles as "not counted yet", so a player without stars is recounted on each call. The
// count goes straight into the field, with no booking and no event.
int UserData::totalStar() {
  if (star != 0) return star;
  star = CountStarsOfCatalogue();
  return star;
}

void UserData::totalStar(int value) { ApplyMoney(star, totalStarEarn, totalStarSpend, OnStarChanged, value); }

// Recounts on each call and refreshes the saved number. Unlocked stages with a negative price are
// left out, and without a catalogue the saved number is not touched.
int UserData::TotalStageUnlocked() {
  const std::shared_ptr<StagesAsset>& stages = DataManager::StagesAsset;
  if (!stages) return 1;
  int unlocked = 0;
  for (const auto& s : stages->list) {
    if (s && s->isUnlocked && s->unlockPrice >= 0) ++unlocked;
  }
  if (unlocked != totalStageUnlocked) totalStageUnlocked = unlocked;
  return totalStageUnlocked;
}

void UserData::TotalPurchased(int value) {
  if (value > 0 && value != totalPurchased) totalPurchased = value;
}

// Writes the raw fields rather than the getters' answers, so saving triggers no repair and no star
// count.
void UserData::WriteSave(SaveNode& r) const {
  UserAnalysic::WriteSave(r);
  r.Put("live", live);
  r.Put("liveCountDown", liveCountDown);
  r.Put("latencyUser", latencyUser);
  r.Put("level", level);
  r.Put("rewardStep", rewardStep);
  r.Put("rewardCount", rewardCount);
  PutText(r, "lastTimeUpdate", lastTimeUpdate);
  PutText(r, "fistTimeOpen", fistTimeOpen);
  r.Put("_isRemovedAds", _isRemovedAds);
  r.Put("_scaleCoin", _scaleCoin);
  r.Put("_limitedDateTime", _limitedDateTime);
  r.Put("limitedPassTimeCountDown", limitedPassTimeCountDown);
  r.Put("coin", coin);
  r.Put("totalCoinEarn", totalCoinEarn);
  r.Put("totalCoinSpend", totalCoinSpend);
  r.Put("diamond", diamond);
  r.Put("totalDiamondEarn", totalDiamondEarn);
  r.Put("totalDiamondSpend", totalDiamondSpend);
  r.Put("star", star);
  r.Put("totalStarEarn", totalStarEarn);
  r.Put("totalStarSpend", totalStarSpend);
  r.Put("totalStageUnlocked", totalStageUnlocked);
  r.Put("totalPurchased", totalPurchased);
}

// Loading fires no money event or hook and books nothing. A bad multiplier or a far-off limit is
// corrected later, when its getter is first called.
void UserData::ReadSave(const SaveNode& r) {
  UserAnalysic::ReadSave(r);
  r.Get("live", live);
  r.Get("liveCountDown", liveCountDown);
  r.Get("latencyUser", latencyUser);
  r.Get("level", level);
  r.Get("rewardStep", rewardStep);
  r.Get("rewardCount", rewardCount);
  r.Get("lastTimeUpdate", lastTimeUpdate);
  r.Get("fistTimeOpen", fistTimeOpen);
  r.Get("_isRemovedAds", _isRemovedAds);
  r.Get("_scaleCoin", _scaleCoin);
  r.Get("_limitedDateTime", _limitedDateTime);
  r.Get("limitedPassTimeCountDown", limitedPassTimeCountDown);
  r.Get("coin", coin);
  r.Get("totalCoinEarn", totalCoinEarn);
  r.Get("totalCoinSpend", totalCoinSpend);
  r.Get("diamond", diamond);
  r.Get("totalDiamondEarn", totalDiamondEarn);
  r.Get("totalDiamondSpend", totalDiamondSpend);
  r.Get("star", star);
  r.Get("totalStarEarn", totalStarEarn);
  r.Get("totalStarSpend", totalStarSpend);
  r.Get("totalStageUnlocked", totalStageUnlocked);
  r.Get("totalPurchased", totalPurchased);
}

}  // namespace lurk
