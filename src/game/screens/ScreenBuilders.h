// Builders of the in-game screen, the result screen, the reward popup and the coin display, each
// put under the interface canvas with its controls wired to its component.
#pragma once

namespace lurk {

class CoinManager;
class GameObject;
class PopupReward;
class UIGameOver;
class UIInGame;

UIInGame* MakeInGameScreen(GameObject* canvas);
UIGameOver* MakeGameOverScreen(GameObject* canvas);
PopupReward* MakeRewardPopup(GameObject* canvas);
// The coin counter at the top right and the layer the flying coins cross, above the screens.
CoinManager* MakeCoinDisplay(GameObject* canvas);

}  // namespace lurk
