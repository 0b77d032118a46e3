// Every screen's builder: each puts its panel under the interface canvas with its controls wired
// to its component, and hands back what the scene connects to the flow controller and to the
// other screens. The scene calls them from its screens table, back to front.
#pragma once

namespace lurk {

class Button;
class CoinManager;
class DebugMode;
class GameObject;
class GameUIManager;
class OnOffToggle;
class PopupRating;
class PopupReward;
class UIAnimation;
class UIGameOver;
class UIInGame;
class UILoadGame;
class UIMainScreen;
class UIScore;

// The game's name on the night background while the start-up runs.
UIAnimation* MakeSplashScreen(GameObject* canvas);

// The main screen and the buttons other screens open from.
struct MainScreenParts {
  UIMainScreen* screen = nullptr;
  Button* skinButton = nullptr;  // the shops open from these two
  Button* weaponButton = nullptr;
  Button* settingsButton = nullptr;
  GameObject* debugButton = nullptr;  // the hidden button of the developer mode
};
MainScreenParts MakeMainScreen(GameObject* canvas);

// The loading screen, and the object of its own the preparation runs on.
UILoadGame* MakeLoadingScreen(GameObject* canvas);

UIInGame* MakeInGameScreen(GameObject* canvas);
// Hides the stage strip (Canvas/UIInfo) outside play.
void ShowStageStripInPlay(GameObject* canvas);

// The developer bar and log panel; `debugButton` (may be null) reveals the mode.
DebugMode* MakeDebugPanel(GameObject* canvas, GameObject* debugButton);

// The stage from above, opened from the in-game map button.
UIAnimation* MakeMapPopup(GameObject* canvas);

UIGameOver* MakeGameOverScreen(GameObject* canvas);
// The attempt's running score on the result screen `screen`.
UIScore* MakeGameOverScore(GameObject* screen);

// The coin counter at the top right and the layer the flying coins cross, above the screens.
CoinManager* MakeCoinDisplay(GameObject* canvas);

// Music, sound and vibration switches; `music` and `sound` (may be null) are the stored switches.
UIAnimation* MakeSettingsPopup(GameObject* canvas, OnOffToggle* music, OnOffToggle* sound);

PopupReward* MakeRewardPopup(GameObject* canvas);
// The main screen's free coins and the flow controller's special offer through the reward popup.
void ConnectRewardOffers(GameUIManager* flow);

PopupRating* MakeRatingPopup(GameObject* canvas);

}  // namespace lurk
