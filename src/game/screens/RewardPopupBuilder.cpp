/*
 * Builds the reward popup's panel and fills in the fields that PopupReward works with. Gift and
 * reward are separate objects in one box, so the component can switch one off and the other on.
 * The buttons get no listeners here: ShowReward wires them and decides which ones show each time
 * an offer is made.
 */
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/CoinFly.h"
#include "game/screens/PopupReward.h"
#include "game/screens/ScreenBuilders.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIKit.h"

namespace lurk {

using namespace kit;

PopupReward* MakeRewardPopup(GameObject* canvas) {
  GameObject* root = Fill(canvas, "PopupReward");
  auto* anim = Animated(root, UIAnimation::NavigationType::Popup, UIAnimation::Type::FadeIn,
                        UIAnimation::Type::FadeOut);
  root->AddComponent<Image>()->color = kDim;
  auto* popup = root->AddComponent<PopupReward>();
  popup->anim = anim;
  // The star stands in when an offer brings no cover; the coin is the cover of offers shown
  // without pictures of their own.
  popup->giftSpriteDefault = ProceduralSprites::Icon("star", 256);
  popup->coinSpriteDefault = ProceduralSprites::Icon("coin", 256);

  GameObject* box = Node(root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 1180});
  Panel(box, kPanel, 56);

  // Stretched across the box, so the negative width is taken off it: 920 - 80 = 840 units.
  GameObject* titles = Node(box, "TitleDes", {0, 1}, {1, 1}, {0, -150}, {-80, 240});
  popup->titleDesGroup = titles;
  GameObject* title = Node(titles, "Title", {0, 1}, {1, 1}, {0, -60}, {0, 120});
  popup->titleReward = Label(title, 84, kGold, 5.0f);
  GameObject* des = Node(titles, "Description", {0, 0}, {1, 0}, {0, 50}, {0, 90});
  popup->descriptionReward = Label(des, 50, kWhite, 0.0f);

  // The closed gift; it shakes, then opens into the reward.
  GameObject* gift = Node(box, "Gift", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {420, 420});
  popup->giftCanvas = gift;
  popup->giftTransform = &gift->transform();
  GameObject* glow = Fill(gift, "Glow");
  auto* glowImage = glow->AddComponent<Image>();
  glowImage->sprite = ProceduralSprites::Disc(256);
  glowImage->color = {1.0f, 0.85f, 0.35f, 0.18f};
  GameObject* cover = Node(gift, "Cover", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
  popup->giftCover = cover->AddComponent<Image>();
  popup->giftCover->preserveAspect = true;
  // ConnectRewardOffers reads this colour as the coin tint, so it must be set before that runs;
  // special offers turn the cover white.
  popup->giftCover->color = kGold;

  GameObject* reward = Node(box, "Reward", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {380, 380});
  popup->rewardCanvas = reward;
  popup->rewardTransform = &reward->transform();
  GameObject* rewardImage = Fill(reward, "Image");
  popup->imageReward = rewardImage->AddComponent<Image>();
  popup->imageReward->preserveAspect = true;
  reward->SetActive(false);
  // The burst hangs on the box, not on the gift: Open switches the gift off just before emitting,
  // and its children would go with it.
  GameObject* burst = Fill(box, "Burst");
  popup->rewardParticle = burst->AddComponent<CoinFly>();
  popup->rewardParticle->startLifetime = 0.6f;

  // Both claim buttons share one spot; ShowReward never shows the two together.
  popup->claimByAdsButton = TextButton(box, "ClaimByAdsButton", Anchor::At(0.5f, 0.0f), {0, 330}, {620, 160},
                                       kGreen, "CLAIM  (AD)", 60, kPlayButton);
  popup->claimButton = TextButton(box, "ClaimButton", Anchor::At(0.5f, 0.0f), {0, 330}, {620, 160}, kGreen,
                                  "CLAIM", 60, kPlayButton);
  popup->selectButton = TextButton(box, "SelectButton", Anchor::At(0.5f, 0.0f), {0, 140}, {480, 120}, kGrey,
                                   "LATER", 50, kPlayButton);
  popup->closeButton = RoundButton(box, "CloseButton", {1, 1}, {-40, -40}, 120, kRed, "X", 60);
  return popup;
}

}  // namespace lurk
