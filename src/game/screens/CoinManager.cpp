/*
 * Books coin changes in the loaded profile and then lets the display catch up. Add writes the new
 * balance, reads it back, and starts CoinFly and CountingText with the result; a rewarded video
 * ends in the same Add. The static operations reach the display through instance, which Awake sets
 * and OnDestroy clears, so with no display the balance still changes and only the animation is
 * skipped. Loading a profile sets the number without counting.
 */
#include "game/screens/CoinManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ads/AdsManager.h"
#include "game/data/DataManager.h"
#include "game/data/Saturating.h"
#include "game/screens/CoinFly.h"
#include "game/screens/CountingText.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIToast.h"

namespace lurk {

CountingText* CoinManager::Number() { return instance != nullptr ? instance->number : nullptr; }
CoinFly* CoinManager::Particle() { return instance != nullptr ? instance->particle : nullptr; }

int CoinManager::totalCoin() {
  const UserData* user = DataManager::UserData();
  return user != nullptr ? user->coin : 0;
}

// With no profile loaded nothing is written, and the getter gives 0.
void CoinManager::totalCoin(int value) {
  if (UserData* user = DataManager::UserData()) user->totalCoin(value);
}

// One more than the gain, up to 20: a gain of 5 sends 6 coins, a gain of 200 sends 20.
int CoinManager::FlyingCoins(int numb) { return std::min(numb + 1, 20); }

void CoinManager::Add(int numb, Transform* fromTrans, Transform* toTrans) {
  const int start = totalCoin();
  totalCoin(SaturatingAdd(start, numb));
  // The money rule may refuse or reset the change: show what the profile holds now.
  const int now = totalCoin();
  CountingText* display = Number();
  if (display == nullptr) return;
  // Spending, or a change of 0, shows the new balance at once, with no coins and no counting.
  if (numb <= 0) {
    display->Count(now, now, 0.0f);
    return;
  }
  CoinFly* fly = Particle();
  if (fromTrans != nullptr && fly != nullptr) {
    // instance can be used unchecked here: Number() returned a display, which it does only when
    // there is an instance.
    fly->Emit(FlyingCoins(numb), fromTrans, toTrans != nullptr ? toTrans : instance->defaultTarget);
  }
  // The count starts with the coins and takes half their lifetime, 0.4 s of 0.8 s by default, so
  // the number is final before they land.
  const float time = fly != nullptr ? fly->startLifetime * 0.5f : 0.5f;
  display->Count(start, now, time);
}

void CoinManager::GetByAds(Transform* transform, const std::string& placement,
                           std::function<void(AdEvent)> status) {
  PopupMessage::Show("Hello", "Function is not availble now!", "Okie", nullptr, "Cancel", nullptr, true);
  // Held as a Ref because the answer may come after the button is gone; Add then gets a null
  // source and counts the display up without flying coins.
  Ref<GameObject> source(transform != nullptr ? &transform->gameObject() : nullptr);
  const bool hadSource = transform != nullptr;
  AdsManager::AdCallback answer = [source, hadSource, status = std::move(status)](AdEvent e) {
    if (e == AdEvent::Success) {
      // The source may have gone while the video played; the coins come anyway.
      GameObject* go = source.Get();
      Add(CoinByAds, hadSource && go != nullptr ? &go->transform() : nullptr, nullptr);
      UIToast::ShowNotice("Thanks for loving me...!");
    } else {
      AdsManager::ShowNoticeOnFail(e);
    }
    // Called for every event and last, so on Success the caller already sees the new balance.
    if (status) status(e);
  };
  AdsManager::ShowVideoReward(answer, placement, "MoreCoin");
}

std::string CoinManager::CoinByAdsFormat(int fontSize) {
  return "<size=" + std::to_string(fontSize) + ">+</size>" + std::to_string(CoinByAds);
}

// The object's name serves as the ad placement, so renaming the object changes the placement
// passed on.
void CoinManager::Ins_GetByAds(Transform* from) { GetByAds(from, gameObject()->name, nullptr); }

void CoinManager::Test(int numb) { Add(numb, nullptr, nullptr); }

void CoinManager::Awake() {
  instance = this;
  DataManager::OnLoaded.Add(DataManager::LoadedEvent::Callback(this, &CoinManager::OnLoaded));
  // A profile loaded before this display existed is shown at once.
  if (DataManager::UserData() != nullptr && number != nullptr) number->Count(0, totalCoin(), 0.0f);
}

void CoinManager::OnLoaded(const std::shared_ptr<GameData>&) {
  if (number != nullptr) number->Count(0, totalCoin(), 0.0f);
}

void CoinManager::OnDestroy() {
  DataManager::OnLoaded.Remove(DataManager::LoadedEvent::Callback(this, &CoinManager::OnLoaded));
  // Cleared only if it is still this one, so that a display which has since taken over stays
  // registered.
  if (instance == this) instance = nullptr;
}

}  // namespace lurk
