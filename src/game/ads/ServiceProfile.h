// The parts of the player's profile, the game configuration and the current catalogue items
// that the advertising and analytics services read and change. The data layer installs one when
// the profile has loaded (Install) and announces it through OnLoaded; without one the services
// answer as if no profile were loaded.
#pragma once

#include <cstdint>
#include <string>

#include "game/ads/AdType.h"
#include "game/core/CallbackList.h"
#include "game/core/Payload.h"
#include "game/core/WorldState.h"

namespace lurk {

struct ServiceUserSummary {
  int day = 0;  // whole days since the first launch
  int totalPlay = 0;
  float totalTimePlay = 0.0f;
  int coin = 0;
  int diamond = 0;
  int totalAdBanner = 0;
  int totalAdInterstitial = 0;
  int totalAdRewarded = 0;
  int totalPurchased = 0;
  int level = 0;
};

class ServiceProfile {
 public:
  virtual ~ServiceProfile() = default;

  virtual bool HasUser() const = 0;
  virtual bool HasConfig() const = 0;

  // Profile (UserData).
  virtual bool isRemovedAds() const = 0;
  virtual void SetRemovedAds(bool value) = 0;
  virtual std::int64_t limitedDateTime() const = 0;  // local ticks until which ads stay removed
  virtual void AddAdViewed(AdType type) = 0;  // totalAdInterstitial / totalAdRewarded / totalAdBanner + 1
  virtual void AddPurchase() = 0;             // totalPurchased + 1
  virtual ServiceUserSummary UserSummary() const = 0;

  // Configuration (GameConfig).
  virtual float timePlayToShowAds() const = 0;
  virtual float timePlayReduceToShowAds() const = 0;
  virtual bool autoRewardToInter() const = 0;
  virtual bool autoInterToReward() const = 0;

  // Current catalogue items; empty ids when there is none.
  virtual bool HasCurrentStage() const = 0;
  virtual std::string CurrentStageId() const = 0;
  virtual int CurrentStageIndex() const = 0;
  virtual std::string CurrentSkinId() const = 0;
  virtual std::string CurrentWeaponId() const = 0;
  // The id of the catalogue item a bus payload points to (a bought skin or weapon); empty otherwise.
  virtual std::string CatalogueItemId(const Payload& data) const = 0;

  // The installed profile, or null.
  static ServiceProfile* Current();
  // Installs (or, with null, removes) the profile; installing announces OnLoaded.
  static void Install(ServiceProfile* profile);
  // Called after a profile has been installed (the game data has loaded); the current world's
  // listeners (see WorldState.h).
  struct State {
    CallbackList<void()> OnLoaded{};
  };
  static constexpr WorldField<State, &State::OnLoaded> OnLoaded{};
};

}  // namespace lurk
