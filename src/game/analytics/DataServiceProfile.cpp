/*
 * Answers the advertising and analytics services' questions about the player by reading
 * DataManager anew on each call, so the object holds no data of its own and cannot go stale when
 * the profile is replaced. Connect() wires both directions: it installs the single instance once
 * data is loaded, and points two DataHooks at AdsManager and BackendHelper. While the profile or
 * configuration is absent, the getters answer with neutral values or fixed defaults, and the
 * setter and counters do nothing.
 */
#include "game/analytics/DataServiceProfile.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/time/DateTime.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/BackendHelper.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/Saturating.h"

namespace lurk {

namespace {

// Narrows the profile's 64-bit counters by clamping instead of wrapping: 3,000,000,000 becomes
// 2,147,483,647, not a negative number.
int ToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void OnDataLoaded(const std::shared_ptr<GameData>&) {
  ServiceProfile::Install(&DataServiceProfile::Instance());
}

}  // namespace

DataServiceProfile& DataServiceProfile::Instance() {
  // Built on first use and alive until the program ends, so the pointer handed to
  // ServiceProfile::Install stays valid for the whole run.
  static DataServiceProfile profile;
  return profile;
}

void DataServiceProfile::Connect() {
  const DataManager::LoadedEvent::Callback listener(&OnDataLoaded);
  // Removing the listener before adding it keeps a single registration however often Connect() is
  // called; without this, repeated calls would pile up listeners.
  DataManager::OnLoaded.Remove(listener);
  DataManager::OnLoaded.Add(listener);
  DataHooks::adsSetArea = [] { AdsManager::SetArea(); };
  DataHooks::setUserProperty = [](const std::string& name, const std::string& value) {
    BackendHelper::SetUser(name, AnalyticsValue{value});
  };
  // The loaded event may already have been raised before this call, so an existing profile is
  // installed at once instead of waiting for the next load.
  if (DataManager::UserData() != nullptr) ServiceProfile::Install(&Instance());
}

bool DataServiceProfile::HasUser() const { return DataManager::UserData() != nullptr; }
bool DataServiceProfile::HasConfig() const { return DataManager::GameConfig() != nullptr; }

bool DataServiceProfile::isRemovedAds() const {
  const UserData* u = DataManager::UserData();
  return u != nullptr && u->isRemovedAds();
}

void DataServiceProfile::SetRemovedAds(bool value) {
  if (UserData* u = DataManager::UserData()) u->isRemovedAds(value);
}

std::int64_t DataServiceProfile::limitedDateTime() const {
  UserData* u = DataManager::UserData();
  return u != nullptr ? u->limitedDateTime() : 0;
}

void DataServiceProfile::AddAdViewed(AdType type) {
  UserData* u = DataManager::UserData();
  if (u == nullptr) return;
  switch (type) {
    case AdType::Interstitial:
      u->TotalAdInterstitial(SaturatingAdd<std::int64_t>(u->TotalAdInterstitial(), 1));
      break;
    case AdType::VideoReward: u->TotalAdRewarded(SaturatingAdd<std::int64_t>(u->TotalAdRewarded(), 1)); break;
    case AdType::Banner: u->TotalAdBanner(SaturatingAdd<std::int64_t>(u->TotalAdBanner(), 1)); break;
  }
}

void DataServiceProfile::AddPurchase() {
  if (UserData* u = DataManager::UserData()) u->TotalPurchased(SaturatingAdd(u->TotalPurchased(), 1));
}

// Without a profile the caller gets a default-constructed summary. The 64-bit counters pass
// through ToInt because the summary takes them as int.
ServiceUserSummary DataServiceProfile::UserSummary() const {
  ServiceUserSummary s;
  UserData* u = DataManager::UserData();
  if (u == nullptr) return s;
  s.day = (DateTime::Now() - u->FistTimeOpen()).Days();
  s.totalPlay = ToInt(u->TotalPlay());
  s.totalTimePlay = static_cast<float>(u->TotalTimePlay());
  s.coin = u->totalCoin();
  s.diamond = u->totalDiamond();
  s.totalAdBanner = ToInt(u->TotalAdBanner());
  s.totalAdInterstitial = ToInt(u->TotalAdInterstitial());
  s.totalAdRewarded = ToInt(u->TotalAdRewarded());
  s.totalPurchased = u->TotalPurchased();
  s.level = u->level;
  return s;
}

float DataServiceProfile::timePlayToShowAds() const {
  const GameConfig* c = DataManager::GameConfig();
  // The 30 here and the 15 below apply only while no configuration is loaded; they are not limits
  // on configured values.
  return c != nullptr ? c->timePlayToShowAds : 30.0f;
}

float DataServiceProfile::timePlayReduceToShowAds() const {
  const GameConfig* c = DataManager::GameConfig();
  return c != nullptr ? c->timePlayReduceToShowAds : 15.0f;
}

bool DataServiceProfile::autoRewardToInter() const {
  const GameConfig* c = DataManager::GameConfig();
  // A missing configuration counts as "on", here and in autoInterToReward; only a loaded
  // configuration can switch either one off.
  return c == nullptr || c->autoRewardToInter;
}

bool DataServiceProfile::autoInterToReward() const {
  const GameConfig* c = DataManager::GameConfig();
  return c == nullptr || c->autoInterToReward;
}

bool DataServiceProfile::HasCurrentStage() const { return DataManager::CurrentStage() != nullptr; }

std::string DataServiceProfile::CurrentStageId() const {
  const auto stage = DataManager::CurrentStage();
  return stage ? stage->id : std::string();
}

int DataServiceProfile::CurrentStageIndex() const {
  const auto stage = DataManager::CurrentStage();
  // An answer of 0 does not by itself mean that no stage is set; HasCurrentStage() tells the two
  // cases apart.
  return stage ? stage->index : 0;
}

std::string DataServiceProfile::CurrentSkinId() const {
  const auto skin = DataManager::CurrentSkin();
  return skin ? skin->id : std::string();
}

std::string DataServiceProfile::CurrentWeaponId() const {
  const auto weapon = DataManager::CurrentWeapon();
  return weapon ? weapon->id : std::string();
}

std::string DataServiceProfile::CatalogueItemId(const Payload& data) const {
  // The payload may carry an item as a raw pointer, as a shared_ptr or as a plain id string, and
  // the forms are tried in that order. A shared_ptr that is present but null fails its test and
  // falls through, so an unrecognised or null payload ends as an empty id.
  if (const SkinData* skin = data.GetPointer<SkinData>()) return skin->id;
  if (const WeaponData* weapon = data.GetPointer<WeaponData>()) return weapon->id;
  if (const auto* skin = data.Get<std::shared_ptr<SkinData>>(); skin != nullptr && *skin) return (*skin)->id;
  if (const auto* weapon = data.Get<std::shared_ptr<WeaponData>>(); weapon != nullptr && *weapon)
    return (*weapon)->id;
  if (const auto* id = data.Get<std::string>()) return *id;
  return {};
}

}  // namespace lurk
