// The player profile: lives, level, offer progress, time stamps, ad removal, and the coin, gem and
// star balances with their earn and spend totals. Balances change only through the money rule
// (totalCoin, totalDiamond, totalStar), which books the change and announces it; a coin balance of
// 100000 or more is treated as tampered with and reset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/CallbackList.h"
#include "game/core/WorldState.h"
#include "game/data/UserAnalysic.h"

namespace lurk {

class DateTime;

class UserData : public UserAnalysic {
 public:
  static constexpr std::string_view SaveTypeName = "UserData";
  static constexpr int CoinCeiling = 100000;
  static constexpr int CoinAfterCeiling = 100;
  static constexpr const char* CeilingToast = "Don't do that!";

  // MoneyChangedDelegate(changedValue, current): the size of the change (always positive) and
  // the new balance. Kept by the current world (see WorldState.h), not saved.
  using MoneyChangedEvent = CallbackList<void(int changedValue, int current)>;
  struct State {
    MoneyChangedEvent OnCoinChanged{};
    MoneyChangedEvent OnDiamondChanged{};
    MoneyChangedEvent OnStarChanged{};
  };
  static constexpr WorldField<State, &State::OnCoinChanged> OnCoinChanged{};
  static constexpr WorldField<State, &State::OnDiamondChanged> OnDiamondChanged{};
  static constexpr WorldField<State, &State::OnStarChanged> OnStarChanged{};

  // A new profile: created now, last updated on 1 January 1999.
  UserData();

  DateTime LastTimeUpdate() const;
  void LastTimeUpdate(DateTime value);
  // Seconds from LastTimeUpdate to now (negative when the stamp lies in the future).
  double SecondsSinceLastUpdate() const;
  void LastTimeUpdateNow();
  DateTime FistTimeOpen() const;
  void FistTimeOpen(DateTime value);

  bool isRemovedAds() const { return _isRemovedAds; }
  void isRemovedAds(bool value);
  // The coin multiplier; a stored value outside [1, 2) is repaired to 1.
  float scaleCoin();
  void scaleCoin(float value);
  // Tick count at which a time-limited ad removal ends (0: none). An end more than 30 days away
  // is cut to one minute from now.
  std::int64_t limitedDateTime();
  void limitedDateTime(std::int64_t value);

  int totalCoin() const { return coin; }
  void totalCoin(int value);
  int totalDiamond() const { return diamond; }
  void totalDiamond(int value);
  // The cached star total, summed over the stage catalogue while the cache is 0.
  int totalStar();
  void totalStar(int value);
  // Unlocked stages in the stage catalogue (1 without one).
  int TotalStageUnlocked();
  int TotalPurchased() const { return totalPurchased; }
  void TotalPurchased(int value);

  void WriteSave(SaveNode& record) const;
  void ReadSave(const SaveNode& record);

  int live = 15;
  int liveCountDown = 0;
  float latencyUser = 0;
  int level = 1;
  int rewardStep = 0;
  int rewardCount = 0;
  std::string lastTimeUpdate;
  std::string fistTimeOpen;
  bool _isRemovedAds = false;
  float _scaleCoin = 1;
  std::int64_t _limitedDateTime = 0;
  double limitedPassTimeCountDown = 0;
  int coin = 0;
  int totalCoinEarn = 0;
  int totalCoinSpend = 0;
  int diamond = 0;
  int totalDiamondEarn = 0;
  int totalDiamondSpend = 0;
  int star = 0;
  int totalStarEarn = 0;
  int totalStarSpend = 0;
  int totalStageUnlocked = 1;
  int totalPurchased = 0;
};

}  // namespace lurk
