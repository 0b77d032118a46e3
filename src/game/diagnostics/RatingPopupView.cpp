/*
 * Builds the rating popup's objects in code and hands the texts, star buttons and animation to a
 * PopupRating component. No click listeners are set here: PopupRating::Start attaches them from
 * the lists filled below. The component is returned with its root switched on, its content shown
 * or hidden by the animation.
 */
#include "game/diagnostics/RatingPopupView.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/Text.h"
#include "game/diagnostics/PopupRating.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIAnimation.h"

#include <string>

namespace lurk {

namespace {

constexpr int kStars = 5;
constexpr int kLowStars = 3;  // one to three stars are a low rating
constexpr float kStarSize = 136.0f;
constexpr float kStarStep = 150.0f;

Button* MakeStar(GameObject* row, int index) {
  // Centres the row around 0: with five stars, index 0 lands at (0 - 2) * 150 = -300, index 2 at 0
  // and index 4 at 300.
  const float x = (static_cast<float>(index) - (kStars - 1) * 0.5f) * kStarStep;
  // Low stars are reported by this name, so renaming them changes the analytics events, such as
  // "Rate_Low_Star2".
  GameObject* go = ui::Centered(row, "Star" + std::to_string(index + 1), {x, 0}, {kStarSize, kStarSize});
  auto* img = go->AddComponent<Image>();
  img->sprite = ProceduralSprites::Icon("star", 256);
  img->preserveAspect = true;
  img->color = ui::kGold;
  return go->AddComponent<Button>();
}

}  // namespace

PopupRating* BuildRatingPopup(GameObject* canvas) {
  GameObject* root = ui::Fill(canvas, "PopupRating");
  ui::PlaceUnderOverlays(root);
  // Off while it is filled, since Start needs the finished button lists.
  root->SetActive(false);
  auto* rating = root->AddComponent<PopupRating>();
  UIAnimation* anim = ui::PopupRoot(root, "Popup");
  rating->anim = anim;
  GameObject* box = ui::Centered(anim->gameObject(), "Box", {0, 0}, {900, 940});
  ui::Panel(box, ui::kPanel, 48);
  rating->title = ui::Label(ui::Node(box, "Title", {0, 1}, {1, 1}, {0, -100}, {-80, 130}), 80, ui::kGold, 4.0f);
  rating->title->SetText("RATE US");
  Text* message = ui::Label(ui::Node(box, "Message", {0, 1}, {1, 1}, {0, -310}, {-110, 260}), 46, ui::kWhite, 0.0f);
  // Left without text here; PopupRating::Start writes messagesString into it.
  rating->message = message;

  GameObject* row = ui::Centered(box, "Stars", {0, -50}, {kStars * kStarStep, kStarSize});
  for (int i = 0; i < kStars; ++i) {
    Button* star = MakeStar(row, i);
    (i < kLowStars ? rating->lowButtons : rating->highButtons).push_back(star);
  }
  rating->laterButton = ui::MakeButton(box, "LaterButton", {0, -320}, {380, 130}, ui::kGrey, "Later", 56);
  root->SetActive(true);
  return rating;
}

}  // namespace lurk
