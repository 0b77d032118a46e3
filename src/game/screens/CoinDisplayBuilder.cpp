/*
 * Builds the coin panel for the canvas's top right corner and wires its label, counter and icon to
 * a CoinManager, which it returns.
 */
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/CoinFly.h"
#include "game/screens/CoinManager.h"
#include "game/screens/CountingText.h"
#include "game/screens/ScreenBuilders.h"
#include "game/ui/SeeThroughOverImpostor.h"
#include "game/ui/UIKit.h"

namespace lurk {

using namespace kit;

CoinManager* MakeCoinDisplay(GameObject* canvas) {
  GameObject* root = Node(canvas, "CoinDisplay", {1, 1}, {1, 1}, {-200, -110}, {340, 110});
  Panel(root, WithAlpha(kInk, 0.8f), 40)->raycastTarget = false;
  SeeThroughOverImpostor::Mark(root);
  GameObject* icon = Icon(root, "Icon", Anchor::At(0.0f, 0.5f), {55, 0}, 90, "coin", kGold)->gameObject();
  GameObject* number = Node(root, "Number", {0, 0}, {1, 1}, {50, 0}, {-120, 0});
  Text* text = Label(number, 56, kGold);
  text->alignment = TextAnchor::MiddleRight;
  text->SetText("0");
  auto* counter = number->AddComponent<CountingText>();
  counter->text = text;
  // The coins get a layer filling the canvas, not the panel, because they may start from an
  // element anywhere on it.
  GameObject* flyLayer = Fill(canvas, "CoinFly");
  auto* fly = flyLayer->AddComponent<CoinFly>();
  // The panel is off while the manager is added and wired, so that its Awake, which shows the
  // balance through number, finds the fields set.
  root->SetActive(false);
  auto* manager = root->AddComponent<CoinManager>();
  manager->number = counter;
  manager->particle = fly;
  manager->defaultTarget = &icon->transform();
  root->SetActive(true);
  return manager;
}

}  // namespace lurk
