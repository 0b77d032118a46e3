// The coin service: every change of the coin balance goes through Add, which books it in the
// profile (earn and spend totals, the balance ceiling), lets coins fly from a source to the coin
// display and counts the display to the new balance. Also grants coins for a rewarded video.
// One instance lives on the coin display; the operations are static.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "game/ads/AdEvent.h"
#include "game/core/WorldState.h"

namespace lurk {

class CoinFly;
class CountingText;
class GameData;
class Transform;

class CoinManager : public Component {
 public:
  CountingText* number = nullptr;
  CoinFly* particle = nullptr;
  Transform* defaultTarget = nullptr;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    int CoinByAds = 200;
    CoinManager* instance = nullptr;
  };
  static constexpr WorldField<State, &State::CoinByAds> CoinByAds{};
  static constexpr WorldField<State, &State::instance> instance{};

  static CountingText* Number();
  static CoinFly* Particle();
  static int totalCoin();
  static void totalCoin(int value);

  // Changes the balance by `numb` (negative to spend) and animates it.
  static void Add(int numb, Transform* fromTrans = nullptr, Transform* toTrans = nullptr);
  static void GetByAds(Transform* transform, const std::string& placement,
                       std::function<void(AdEvent)> status);
  static std::string CoinByAdsFormat(int fontSize);
  // How many coins fly for a gain of `numb`.
  static int FlyingCoins(int numb);

  void Ins_GetByAds(Transform* from);
  void Test(int numb);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLoaded(const std::shared_ptr<GameData>& data);
};

}  // namespace lurk
