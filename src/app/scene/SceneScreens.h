// The screens of the main scene, one builder per screen (one file each under app/scene), called
// in order by BuildMainScene. A builder puts its panel under the shared canvas and hands what
// other parts need to `SceneUI` (the flow controller takes its screens from there).
//
// To add a screen: write app/scene/<Screen>.cpp with `void Build<Screen>(SceneUI& ui)` built with
// the helpers of app/scene/UIBuilder.h, declare it below and call it from BuildScreens in
// app/MainScene.cpp; set the flow controller's panel or hook for it on `ui.flow`.
#pragma once

namespace lurk {

class Button;
class GameObject;
class GameUIManager;
class OnOffToggle;
class World;

struct SceneUI {
  World& world;
  GameObject* canvas = nullptr;
  GameUIManager* flow = nullptr;
  OnOffToggle* musicToggle = nullptr;
  OnOffToggle* soundToggle = nullptr;
  GameObject* debugButton = nullptr;  // the hidden button of the developer mode
  Button* skinButton = nullptr;       // main screen buttons the shops open from
  Button* weaponButton = nullptr;
  Button* settingsButton = nullptr;
};

void BuildSplashScreen(SceneUI& ui);
void BuildMainScreen(SceneUI& ui);
void BuildSettingsPopup(SceneUI& ui);
// Shows the settings popup of the scene (the main screen's settings button); false when there is none.
bool ShowSettingsPopup();
void BuildLoadingScreen(SceneUI& ui);
void BuildMapPopup(SceneUI& ui);
// After every screen: the free coins and the special offer through the reward popup.
void ConnectRewardPopup(SceneUI& ui);
void BuildInGameScreen(SceneUI& ui);
void BuildGameOverScreen(SceneUI& ui);
void BuildRewardPopup(SceneUI& ui);
void BuildCoinDisplay(SceneUI& ui);
void BuildShopPopups(SceneUI& ui);
void BuildRatingPopup(SceneUI& ui);
void BuildDebugPanel(SceneUI& ui);

}  // namespace lurk
