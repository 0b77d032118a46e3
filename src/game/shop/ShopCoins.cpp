/*
 * Passes each coin request to the installed service, or to a built-in fallback. The choice is made
 * per function, so a service that sets only add still gets the fallback video and label.
 */
#include "game/shop/ShopCoins.h"

#include "game/ads/AdEvent.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ServiceNotices.h"
#include "game/data/DataManager.h"
#include "game/data/UserData.h"

namespace lurk {

ShopCoins::Service& ShopCoins::Current() {
  // Built on the first call, so Install does not depend on the order in which static objects start
  // up.
  static Service service;
  return service;
}

void ShopCoins::Install(Service service) { Current() = std::move(service); }
void ShopCoins::Uninstall() { Current() = Service{}; }

void ShopCoins::Add(int numb) {
  if (const auto& add = Current().add) {
    add(numb);
    return;
  }
  if (UserData* user = DataManager::UserData()) user->totalCoin(user->totalCoin() + numb);
}

void ShopCoins::GetByAds(Transform* from, const std::string& placement) {
  if (const auto& getByAds = Current().getByAds) {
    getByAds(from, placement);
    return;
  }
  const AdsManager::AdCallback onDone = [](AdEvent result) {
    if (result != AdEvent::Success) {
      AdsManager::ShowNoticeOnFail(result);
      return;
    }
    // Goes through Add, so an installed add function books these coins too. Any result other than
    // Success gives a notice and no coins.
    Add(kDefaultCoinByAds);
    ServiceNotices::Current().ShowToast("Thanks for loving me...!", ServiceToastKind::Normal, 3.0f);
  };
  AdsManager::ShowVideoReward(onDone, placement, "");
}

std::string ShopCoins::CoinByAdsFormat(int fontSize) {
  if (const auto& format = Current().coinByAdsFormat) return format(fontSize);
  return "<size=" + std::to_string(fontSize) + ">+</size>" + std::to_string(kDefaultCoinByAds);
}

}  // namespace lurk
