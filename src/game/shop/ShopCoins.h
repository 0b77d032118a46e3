// What the shop needs of the coin service: spending a price, coins for a rewarded video and the
// label of the video button. The coin service installs itself here when it is created; until then
// spending goes straight through the profile's money rule and the video button asks for a
// rewarded video and books the coins itself, so the shop works on its own.
#pragma once

#include <functional>
#include <string>

namespace lurk {

class Transform;

class ShopCoins {
 public:
  // Coins a rewarded video gives when no coin service is installed.
  static constexpr int kDefaultCoinByAds = 200;

  struct Service {
    std::function<void(int numb)> add;  // change the balance by numb (negative to spend), no animation
    std::function<void(Transform* from, const std::string& placement)> getByAds;
    std::function<std::string(int fontSize)> coinByAdsFormat;
  };

  static void Install(Service service);
  static void Uninstall();

  static void Add(int numb);
  static void GetByAds(Transform* from, const std::string& placement);
  // "<size=" + fontSize + ">+</size>" + the coins a video gives.
  static std::string CoinByAdsFormat(int fontSize);

 private:
  static Service& Current();
};

}  // namespace lurk
