/*
 * Builds the screens of the main canvas by walking one constant table from back to front. A row
 * makes its screen and, where others need it, stores a panel, callback or button in the flow
 * controller or in the shared SceneUI. That record is how rows depend on one another: the first
 * row fills in the buttons that the shop, settings and debug rows read later, so it has to stay
 * ahead of them. Callbacks that outlive the build hold a Ref and test it before use.
 */
#include "app/scene/SceneScreens.h"

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIPath.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UIInGame.h"
#include "game/screens/UIMainScreen.h"
#include "game/shop/ShopKind.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/ShopPopup.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

namespace {

void MainScreen(SceneUI& ui) {
  const MainScreenParts parts = MakeMainScreen(ui.canvas);
  ui.flow->mainScreen = parts.screen;
  ui.skinButton = parts.skinButton;
  ui.weaponButton = parts.weaponButton;
  ui.settingsButton = parts.settingsButton;
  ui.debugButton = parts.debugButton;
}

// A shop opens from its main screen button; the flow controller fills it during start-up and closes
// it (putting the equipped item back) when Idle comes.
template <typename Asset, Button* SceneUI::*Opener, typename Popup, Popup* (*Build)(GameObject*)>
void Shop(SceneUI& ui) {
  using Kind = ShopKind<Asset>;
  Popup* popup = Build(ui.canvas);
  const Ref<Popup> ref(popup);
  // Read when the row runs: a button still null here leaves the shop without an opener, while its
  // hooks on the flow controller are set all the same.
  if (Button* opener = ui.*Opener)
    opener->onClick.SetListener([ref] {
      if (ref) ref->Show();
    });
  // kPanel, kFill and kHide are pointers to members, so ShopKind picks which fields of the flow
  // controller this instantiation sets, and one template serves both shops.
  ui.flow->*Kind::kPanel = popup->anim;
  ui.flow->*Kind::kFill = [ref]() -> Routine {
    if (ref) return ref->FillData();
    // With the popup gone the flow controller still gets a Routine, only an empty one.
    return {};
  };
  ui.flow->*Kind::kHide = [ref] {
    if (ref) ref->Hide();
  };
}

void LoadingScreen(SceneUI& ui) { MakeLoadingScreen(ui.canvas); }

void InGameScreen(SceneUI& ui) {
  ui.flow->inGameScreen = MakeInGameScreen(ui.canvas)->anim;
  ShowStageStripInPlay(ui.canvas);
}

void DebugPanel(SceneUI& ui) { MakeDebugPanel(ui.canvas, ui.debugButton); }

void MapPopup(SceneUI& ui) { ui.flow->popupMap = MakeMapPopup(ui.canvas); }

void GameOverScreen(SceneUI& ui) {
  UIGameOver* screen = MakeGameOverScreen(ui.canvas);
  MakeGameOverScore(screen->gameObject());
  ui.flow->gameOverScreen = screen->anim;
  Ref<UIGameOver> ref(screen);
  ui.flow->showGameOver = [ref](GameState state, const Payload& data) {
    if (UIGameOver* s = ref.Get()) s->Show(state, data);
  };
  ui.flow->hideGameOver = [ref] {
    if (UIGameOver* s = ref.Get()) s->Hide(nullptr);
  };
}

void CoinDisplay(SceneUI& ui) { MakeCoinDisplay(ui.canvas); }

void SettingsPopup(SceneUI& ui) {
  const Ref<UIAnimation> panel(MakeSettingsPopup(ui.canvas, ui.musicToggle, ui.soundToggle));
  if (ui.settingsButton != nullptr)
    ui.settingsButton->onClick.SetListener([panel] {
      if (panel) panel->Show(true);
    });
}

void RewardPopup(SceneUI& ui) {
  MakeRewardPopup(ui.canvas);
  ConnectRewardOffers(ui.flow);
}

void SplashScreen(SceneUI& ui) { ui.flow->splashScreen = MakeSplashScreen(ui.canvas); }

void RatingPopup(SceneUI& ui) { MakeRatingPopup(ui.canvas); }

// Back to front. The developer bar sits over the screens and under the popups.
constexpr SceneScreen kScreens[] = {
    {"MainScreen", &MainScreen},
    {ShopKind<SkinsAsset>::kObjectName, &Shop<SkinsAsset, &SceneUI::skinButton, PopupSkin, &BuildSkinPopup>},
    {ShopKind<WeaponsAsset>::kObjectName,
     &Shop<WeaponsAsset, &SceneUI::weaponButton, PopupWeapon, &BuildWeaponPopup>},
    {"Loading", &LoadingScreen},
    {"InGameScreen", &InGameScreen},
    {"DebugMode", &DebugPanel},
    {"PopupMap", &MapPopup},
    {"GameOverScreen", &GameOverScreen},
    {"CoinDisplay", &CoinDisplay},
    {"Settings", &SettingsPopup},
    {"PopupReward", &RewardPopup},
    {"Splash", &SplashScreen},
    {"PopupRating", &RatingPopup},
};

}  // namespace

std::span<const SceneScreen> SceneScreens() { return kScreens; }

void BuildScreens(SceneUI& ui) {
  for (const SceneScreen& screen : kScreens) screen.build(ui);
  // The shared message popup and toasts stay in front of every screen.
  for (const char* front : {"Canvas/PopupMessage", "Canvas/ToastCenter", "Canvas/Toast"}) {
    // Each object found moves to the end in turn, so Toast, the last in the list, ends up in front
    // of the other two. This has to follow the loop above, as screens added later would cover
    // them. A missing object is skipped.
    if (GameObject* go = UIPath::Find(ui.canvas->scene(), front)) go->transform().SetAsLastSibling();
  }
}

}  // namespace lurk
