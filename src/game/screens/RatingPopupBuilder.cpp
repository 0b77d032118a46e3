// The rating popup: title, message, five stars (one to three count as a low rating, four and five
// as high) and a "later" button, over a dimmer, fading in and out.
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/Text.h"
#include "game/diagnostics/PopupRating.h"
#include "game/screens/ScreenBuilders.h"
#include "game/ui/UIKit.h"

#include <string>

namespace lurk {

namespace {

constexpr int kStars = 5;
constexpr int kLowStars = 3;
constexpr float kStarSize = 136.0f;
constexpr float kStarStep = 150.0f;

Button* Star(GameObject* row, int index) {
  using namespace kit;
  const float x = (static_cast<float>(index) - (kStars - 1) * 0.5f) * kStarStep;
  GameObject* go =
      Node(row, "Star" + std::to_string(index + 1), Anchor::At(0.5f, 0.5f), {x, 0}, {kStarSize, kStarSize});
  auto* img = go->AddComponent<Image>();
  img->sprite = ProceduralSprites::Icon("star", 256);
  img->preserveAspect = true;
  img->color = kGold;
  return go->AddComponent<Button>();
}

}  // namespace

PopupRating* MakeRatingPopup(GameObject* canvas) {
  using namespace kit;
  // The component sits on an object that stays active, so it wires its buttons when the scene
  // starts; the popup itself below it shows and hides.
  GameObject* root = Node(canvas, "PopupRating", Anchor::Fill(), {0, 0}, {0, 0});
  root->SetActive(false);
  auto* rating = root->AddComponent<PopupRating>();
  GameObject* popup = Node(root, "Popup", Anchor::Fill(), {0, 0}, {0, 0});
  Flat(popup, kDim);
  rating->anim = Animated(popup, UIAnimation::NavigationType::Popup, UIAnimation::Type::FadeIn,
                          UIAnimation::Type::FadeOut, 0.25f, 0.2f);
  GameObject* box = Node(popup, "Box", Anchor::At(0.5f, 0.5f), {0, 0}, {900, 940});
  Panel(box, kPanel, 48);
  GameObject* title = Node(box, "Title", Anchor::At(0.5f, 1.0f), {0, -100}, {800, 120});
  rating->title = Label(title, "Text", "RATE US", 80, kGold, 4.0f);
  GameObject* message = Node(box, "Message", Anchor::At(0.5f, 1.0f), {0, -320}, {790, 270});
  rating->message = Label(message, "Text", "", 46, kWhite, 0.0f);

  GameObject* row = Node(box, "Stars", Anchor::At(0.5f, 0.5f), {0, -60}, {kStars * kStarStep, kStarSize});
  for (int i = 0; i < kStars; ++i)
    (i < kLowStars ? rating->lowButtons : rating->highButtons).push_back(Star(row, i));
  rating->laterButton =
      TextButton(box, "LaterButton", Anchor::At(0.5f, 0.0f), {0, 120}, {380, 130}, kSlate, "Later", 56);
  root->SetActive(true);
  return rating;
}

}  // namespace lurk
