// The advertising and analytics view of the data manager's profile, configuration and current
// items. Connect() installs it whenever the data manager announces loaded data, and hands the
// profile's calls (ad area re-evaluation, analytics user properties) to the live services.
#pragma once

#include "game/ads/ServiceProfile.h"

namespace lurk {

class DataServiceProfile final : public ServiceProfile {
 public:
  // Idempotent; called by the services when they are created.
  static void Connect();
  static DataServiceProfile& Instance();

  bool HasUser() const override;
  bool HasConfig() const override;
  bool isRemovedAds() const override;
  void SetRemovedAds(bool value) override;
  std::int64_t limitedDateTime() const override;
  void AddAdViewed(AdType type) override;
  void AddPurchase() override;
  ServiceUserSummary UserSummary() const override;
  float timePlayToShowAds() const override;
  float timePlayReduceToShowAds() const override;
  bool autoRewardToInter() const override;
  bool autoInterToReward() const override;
  bool HasCurrentStage() const override;
  std::string CurrentStageId() const override;
  int CurrentStageIndex() const override;
  std::string CurrentSkinId() const override;
  std::string CurrentWeaponId() const override;
  std::string CatalogueItemId(const Payload& data) const override;
};

}  // namespace lurk
