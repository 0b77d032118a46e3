// The result screen: the headline by how the stage ended, the coin payout with its multiplier
// video, the bar towards the next special offer and the next actions. After a win the next
// stage is chosen, unlocked and saved before its button appears. One instance.
#pragma once

#include <string>

#include "game/core/GameState.h"
#include "game/core/Payload.h"
#include "game/core/WorldState.h"
#include "game/screens/UIGameOverBase.h"

namespace lurk {

class Button;
class GameObject;
class Text;
class UIReward;

class UIGameOver : public UIGameOverBase {
 public:
  GameObject* scaleCoinGroup = nullptr;
  Text* coin = nullptr;
  Text* scaleCoin = nullptr;
  int scaleCoinValue = 5;
  Text* scaleCoinDetail = nullptr;
  Button* scaleCoinButton = nullptr;
  UIReward* uiReward = nullptr;
  std::string soundFxCount;
  std::string soundFxEnd;
  std::string soundScoreFxCount = "sfx_score_count";
  std::string soundScoreFxComplete = "sfx_score_complete";
  std::string soundScoreFxBest = "sfx_score_best";

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    UIGameOver* instance = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};

  bool IsShowContinue() const { return rebornCount < rebornCountMax; }
  // The coins to pay and the multiplier for a stage's coin figure; raises a figure of 4 or less to 5
  // and keeps `multiplier` then.
  static void Payout(int& goldEarn, int& multiplier);

  void Show(GameState gameState, const Payload& data);
  void InitResultData() override;
  void InitRebornData() override;
  void OnShowResult(bool isWin) override;
  void ShowButton(bool isWin);

  void Awake() override;
  void OnDestroy() override;

 protected:
  int StatisticsScore() const override;

 private:
  void NumberAnimation(std::function<void()> onDone);
};

}  // namespace lurk
