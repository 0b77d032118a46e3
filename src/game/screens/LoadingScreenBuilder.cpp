// The loading screen: a round timer and a bar filling with the progress, the percentage and the
// status line. The preparation behind it lives on the same object.
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/LoadGameContent.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UILoadGame.h"
#include "game/ui/UIKit.h"

namespace lurk {

UILoadGame* MakeLoadingScreen(GameObject* canvas) {
  using namespace kit;
  GameObject* root = Node(canvas, "Loading", Anchor::Fill(), {0, 0}, {0, 0});
  Flat(root, kNight);
  UIAnimation* anim = Animated(root, UIAnimation::NavigationType::Screen, UIAnimation::Type::FadeIn,
                               UIAnimation::Type::FadeOut, 0.2f, 0.25f);

  GameObject* title = Node(root, "Title", Anchor::At(0.5f, 0.7f), {0, 0}, {1000, 160});
  Label(title, "Text", "LOADING", 110, kWhite, 5.0f);

  // The round timer with the percentage inside it.
  GameObject* ringBack = Node(root, "TimerBack", Anchor::At(0.5f, 0.5f), {0, 0}, {420, 420});
  auto* back = ringBack->AddComponent<Image>();
  back->sprite = ProceduralSprites::Ring(256, 0.14f);
  back->color = kSlate;
  GameObject* ring = Node(root, "Timer", Anchor::At(0.5f, 0.5f), {0, 0}, {420, 420});
  auto* timer = ring->AddComponent<Image>();
  timer->sprite = ProceduralSprites::Ring(256, 0.14f);
  timer->type = ImageType::Filled;
  timer->fillMethod = FillMethod::Radial360;
  timer->fillAmount = 0.0f;
  timer->color = kGreen;
  GameObject* percent = Node(root, "Percent", Anchor::At(0.5f, 0.5f), {-45, 0}, {260, 160});
  Text* percentText = Label(percent, "Text", "0", 110, kWhite, 4.0f);
  percentText->alignment = TextAnchor::MiddleRight;
  GameObject* sign = Node(root, "PercentSign", Anchor::At(0.5f, 0.5f), {115, -8}, {80, 120});
  Label(sign, "Text", "%", 64, kWhite, 3.0f);

  // The bar.
  GameObject* bar = Node(root, "Bar", Anchor::At(0.5f, 0.32f), {0, 0}, {820, 60});
  Panel(bar, {0.2f, 0.22f, 0.3f, 1.0f}, 28);
  auto* slider = bar->AddComponent<Slider>();
  slider->interactable = false;
  GameObject* fillArea = Node(bar, "Fill", {{0, 0}, {0, 1}}, {0, 0}, {0, 0});
  fillArea->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
  Panel(fillArea, kGreen, 28);
  slider->fillRect = fillArea->GetComponent<RectTransform>();
  slider->SetValueWithoutNotify(0.0f);

  GameObject* status = Node(root, "Status", Anchor::At(0.5f, 0.32f), {0, -110}, {1000, 90});
  Text* statusText = Label(status, "Text", "", 52, kWhite, 3.0f);

  auto* loading = root->AddComponent<UILoadGame>();
  loading->statusLabel = statusText;
  loading->percentLabel = percentText;
  loading->imageTimer = timer;
  loading->processSlider = slider;
  loading->anim = anim;
  // The preparation runs on an object of its own: hiding the panel must not stop it.
  canvas->scene().CreateGameObject("LoadGameContent")->AddComponent<LoadGameContent>();
  return loading;
}

}  // namespace lurk
