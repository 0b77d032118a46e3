// The main screen: the game's name, the coin balance, Play, the free-coins gift, the two shops,
// the settings and, in the top-left corner, the hidden button of the developer mode.
#include <string>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/Text.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserData.h"
#include "game/look/FigureTurntable.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIMainScreen.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"

namespace lurk {

MainScreenParts MakeMainScreen(GameObject* canvas) {
  using namespace kit;
  MainScreenParts parts;
  GameObject* root = Node(canvas, "MainScreen", Anchor::Fill(), {0, 0}, {0, 0});
  Flat(root, kNight);
  UIAnimation* anim = Animated(root, UIAnimation::NavigationType::Screen, UIAnimation::Type::FadeIn,
                               UIAnimation::Type::FadeOut, 0.25f, 0.2f);

  GameObject* title = Node(root, "Title", Anchor::At(0.5f, 0.86f), {0, 0}, {1000, 300});
  Label(title, "Text", "LURK", 240, kRed, 10.0f);
  GameObject* tag = Node(root, "Tagline", Anchor::At(0.5f, 0.86f), {0, -170}, {1000, 90});
  Label(tag, "Text", "Strike unseen. Leave no witness.", 52, kWhite, 3.0f);
  // The impostor as the player dressed it, turning, over the player's progress.
  GameObject* figure = Node(root, "Impostor", Anchor::At(0.5f, 0.65f), {0, 0}, {480, 480});
  auto* turntable = figure->AddComponent<FigureTurntable>();
  turntable->image = figure->AddComponent<Image>();
  turntable->image->raycastTarget = false;
  GameObject* progress = Node(root, "Progress", Anchor::At(0.5f, 0.49f), {0, 0}, {1000, 70});
  turntable->progress = Label(progress, "Text", "", 48, kGold, 3.0f);
  // The balance at the top right is the coin service's display (CoinDisplayBuilder.cpp).

  Button* play =
      TextButton(root, "PlayButton", Anchor::At(0.5f, 0.41f), {0, 0}, {640, 220}, kGreen, "PLAY", 110);
  Button* gift =
      IconButton(root, "GiftButton", Anchor::At(0.5f, 0.22f), {-330, 0}, 260, kGold, "coin", "+150");
  Button* skins =
      IconButton(root, "SkinButton", Anchor::At(0.5f, 0.22f), {0, 0}, 260, kPurple, "star", "SKINS");
  Button* weapons =
      IconButton(root, "WeaponButton", Anchor::At(0.5f, 0.22f), {330, 0}, 260, kOrange, "attack", "WEAPONS");
  Button* settings =
      IconButton(root, "SettingsButton", Anchor::At(0.0f, 1.0f), {120, -110}, 150, kBlue, "work", "");

  // The shop screens wire these two to their popups.
  skins->onClick.SetListener([] { Log::Warning("[MainScreen] No skin shop in this scene"); });
  weapons->onClick.SetListener([] { Log::Warning("[MainScreen] No weapon shop in this scene"); });
  parts.skinButton = skins;
  parts.weaponButton = weapons;
  parts.settingsButton = settings;  // the settings popup opens from it

  // Ten taps here reveal the developer mode.
  GameObject* hidden = Node(root, "DebugButton", Anchor::At(0.5f, 0.0f), {0, 60}, {300, 120});
  Flat(hidden, kClear);
  hidden->AddComponent<Button>();
  parts.debugButton = hidden;

  GameObject* version = Node(root, "Version", Anchor::At(0.5f, 0.0f), {0, 60}, {600, 60});
  Text* versionText = Label(version, "Text", "", 36, kSlate, 0.0f);
  if (UIManager::instance != nullptr) UIManager::instance->versionBuildTexts.push_back(versionText);

  auto* main = root->AddComponent<UIMainScreen>();
  main->playBtn = play;
  main->adsBtn = gift;
  main->anim = anim;
  parts.screen = main;
  return parts;
}

}  // namespace lurk
