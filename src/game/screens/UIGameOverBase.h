// The result screen's common part: the win, lose and continue panels, the navigation buttons
// (next, restart, back), each passing an interstitial opportunity first, and the continue panel
// that offers a second chance after a loss with a count-down. The concrete screen adds the payout.
#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "game/data/RebornBy.h"
#include "game/data/RebornType.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

class Button;
class Image;
class Text;
class Transform;

class UIGameOverBase : public Component {
 public:
  using Callback = std::function<void()>;

  UIAnimation* anim = nullptr;
  UIAnimStatus Status = UIAnimStatus::IsHide;
  UIAnimation* animLose = nullptr;
  UIAnimation* animWin = nullptr;
  UIAnimation* animContinue = nullptr;
  Text* stageName = nullptr;
  Button* backButton = nullptr;
  Button* restartButton = nullptr;
  Button* nextButton = nullptr;
  RebornType rebornType = RebornType::Continue;
  RebornBy rebornBy = RebornBy::Ads;
  int rebornCount = 0;
  int rebornCountMax = 1;
  Text* rebornByDes = nullptr;
  Text* rebornByInfo = nullptr;
  Text* rebornByCountDownText = nullptr;
  float rebornElapsedTime = 0.0f;
  int rebornElapsedMaxTime = 5;
  Image* rebornByCountDownImage = nullptr;
  Transform* rebornByCountDownImageDotTransform = nullptr;
  Button* rebornBySkipButton = nullptr;
  Button* noThanksButton = nullptr;
  Button* rebornByFreeButton = nullptr;
  Button* rebornByAdsButton = nullptr;
  Button* rebornByCoinButton = nullptr;
  Button* rebornByDiamondButton = nullptr;
  Text* rebornByCoinDes = nullptr;
  Text* rebornByDiamondDes = nullptr;
  int rebornByCoinCost = 50;
  int rebornByCoinTotalCost = 0;
  int rebornByDiamondCost = 10;
  int rebornByDiamonTotalCost = 0;
  float delta = 0.0f;
  std::string timeStr, timeStrLast;

  void Hide(Callback onHideDone);
  void SkipCountDown() { rebornElapsedTime += 1.0f; }

  virtual void NoReborn();
  virtual void ShowResult(bool isWin);
  virtual void ShowContinue();
  virtual void InitResultData() {}
  virtual void InitRebornData();
  virtual void OnShowResult(bool isWin) = 0;
  virtual void Back(Callback onDone);
  virtual void Restart();
  virtual void RebornByFree();
  virtual void RebornByCoin();
  virtual void RebornByDiamond();
  virtual void RebornByAds();
  virtual void Next();
  virtual void CheckToShowInterstitialAds(const std::string& placement, Callback onDone);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 protected:
  // The attempt's score as game statistics keep it (the continue panel's record line).
  virtual int StatisticsScore() const { return 0; }
  void Reborn();
  void SetShown(Component* c, bool on);
  RoutineHandle countDown_;

 private:
  Routine CountDown();
  void ShowCountDownText(int n);
};

}  // namespace lurk
