// The result screen: win, lose and continue panels, the payout and the next actions, and the
// attempt's running score.
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/CountingText.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UIReward.h"
#include "game/screens/UIScore.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIKit.h"

namespace lurk {

using namespace kit;

namespace {

// The panel fills its parent and carries no navigation type; of the animations made here, the
// root's alone is a Screen. The caller keeps the returned animation: showing and hiding go through
// it, and its gameObject() is the parent for the panel's content.
UIAnimation* SubPanel(GameObject* parent, const char* name) {
  GameObject* go = Fill(parent, name);
  auto* anim =
      Animated(go, UIAnimation::NavigationType::None, UIAnimation::Type::FadeIn, UIAnimation::Type::FadeOut);
  anim->dontPlayWithParent = true;  // each comes in on its own, after the screen
  return anim;
}

// A ribbon across the top of a result panel.
void Ribbon(GameObject* panel, const char* text, glm::vec4 color) {
  GameObject* ribbon = Node(panel, "Ribbon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 500}, {940, 230});
  // Decoration only: with raycasts off, the ribbon does not catch taps meant for something beneath
  // it.
  Panel(ribbon, color, 60)->raycastTarget = false;
  LabelIn(ribbon, text, 120);
}

// A number that can run up: the label starts at "0" and a CountingText on the same node is pointed
// at it. The Text is returned, not the CountingText, so code that needs the counter has to look it
// up on the text's game object.
Text* Counter(GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pos,
              glm::vec2 size, float fontSize, glm::vec4 color) {
  GameObject* go = Node(parent, name, anchorMin, anchorMax, pos, size);
  Text* t = Label(go, fontSize, color);
  t->SetText("0");
  go->AddComponent<CountingText>()->text = t;
  return t;
}

GameObject* CoinIcon(GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float size) {
  return Icon(parent, "CoinIcon", Anchor::At(anchor), pos, size, "coin", kGold)->gameObject();
}

// The pieces hang from the root, not from the win or lose panel, so one set serves both results
// and does not fade with either panel. Pointers to the parts that change are stored in the screen
// as they are made; captions and backgrounds are not kept.
void BuildPayout(GameObject* root, UIGameOver* screen) {
  // The coins the stage paid.
  GameObject* row = Node(root, "CoinRow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 280}, {700, 170});
  Panel(row, kPanel, 50)->raycastTarget = false;
  CoinIcon(row, {0, 0.5f}, {110, 0}, 120);
  // Stretched over the row, then narrowed: a size of -180 on full-width anchors leaves 700 - 180 =
  // 520, and the shift of 70 to the right moves the number away from the coin icon.
  screen->coin = Counter(row, "Coin", {0, 0}, {1, 1}, {70, 0}, {-180, 0}, 96, kGold);

  // The multiplier offer: a video for the stage's coins times the multiplier.
  GameObject* group = Node(root, "ScaleCoinGroup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {800, 210});
  screen->scaleCoinGroup = group;
  GameObject* buttonNode = Fill(group, "ScaleCoinButton");
  Panel(buttonNode, kGreen, 50);
  screen->scaleCoinButton = buttonNode->AddComponent<Button>();
  GameObject* detail = Node(buttonNode, "Detail", {0, 0}, {0, 1}, {130, 0}, {220, 0});
  screen->scaleCoinDetail = Label(detail, 100, kWhite, 5.0f);
  CoinIcon(buttonNode, {0.5f, 0.5f}, {40, 0}, 100);
  screen->scaleCoin = Counter(buttonNode, "ScaleCoin", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, 84, kWhite);
  screen->scaleCoin->alignment = TextAnchor::MiddleLeft;
  // Replaces the {0, 0} given to Counter. The node starts at the middle of the 800 wide button, so
  // its left edge moves from 400 to 520, past the coin icon, and the left-aligned digits grow away
  // from the icon as the number gets longer.
  screen->scaleCoin->rectTransform()->anchoredPosition = {120, 0};
  GameObject* badge = Node(buttonNode, "Video", {1, 1}, {1, 1}, {-20, -10}, {110, 56});
  Panel(badge, WithAlpha(kInk, 0.9f), 20)->raycastTarget = false;
  LabelIn(badge, "AD", 38, kGold);
  // Off until something switches the group on through screen->scaleCoinGroup. The button, coin and
  // badge are its children and go with it.
  group->SetActive(false);

  // Progress towards the next special offer.
  GameObject* offer = Node(root, "RewardBar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {800, 170});
  GameObject* caption = Node(offer, "Caption", {0, 1}, {1, 1}, {0, -30}, {0, 70});
  Label(caption, 44, kWhite)->SetText("NEXT GIFT");
  GameObject* track = Node(offer, "Track", {0, 0}, {1, 0}, {0, 50}, {0, 70});
  Panel(track, WithAlpha(kInk, 0.85f), 30)->raycastTarget = false;
  GameObject* fillArea = Fill(track, "FillArea");
  GameObject* fill = Fill(fillArea, "Fill");
  Panel(fill, kGold, 30)->raycastTarget = false;
  GameObject* remain = Fill(track, "Remaining");
  auto* remainImage = remain->AddComponent<Image>();
  // Alpha 0 keeps the strip invisible in this colour, though it is a real filled image that
  // UIReward holds as imgFill.
  remainImage->color = WithAlpha(kInk, 0.0f);
  remainImage->type = ImageType::Filled;
  remainImage->fillMethod = FillMethod::Horizontal;
  remainImage->fillOrigin = 1;
  remainImage->raycastTarget = false;
  auto* slider = track->AddComponent<Slider>();
  // The slider works on the Fill rectangle, which therefore has to exist first. It is a display,
  // not a control: with interactable off the player cannot drag the progress.
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->interactable = false;
  GameObject* percent = Fill(track, "Percent");
  auto* bar = offer->AddComponent<UIReward>();
  bar->sliderProcess = slider;
  bar->imgFill = remainImage;
  bar->processStatus = Label(percent, 44, kWhite);
  screen->uiReward = bar;
}

// Lays out the question, the clock, one slot for the ways to continue and the refusal under it.
// The description, the info line and the two prices get a label but no text here, so they have to
// be filled before the panel is shown.
void BuildContinue(GameObject* root, UIGameOver* screen) {
  screen->animContinue = SubPanel(root, "ContinuePanel");
  GameObject* panel = screen->animContinue->gameObject();
  GameObject* box = Node(panel, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 1240});
  Panel(box, kPanel, 56);
  GameObject* title = Node(box, "Title", {0, 1}, {1, 1}, {0, -100}, {-60, 120});
  Label(title, 96, kGold, 5.0f)->SetText("CONTINUE?");
  GameObject* des = Node(box, "Des", {0, 1}, {1, 1}, {0, -200}, {-60, 80});
  screen->rebornByDes = Label(des, 50, kWhite, 0.0f);

  GameObject* clock = Node(box, "CountDown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {380, 380});
  auto* ringBack = clock->AddComponent<Image>();
  ringBack->sprite = ProceduralSprites::Ring(256, 0.14f);
  // The faint full ring stays visible behind the gold one as that empties. Its raycast target is
  // left on, because the clock's button is tapped through it.
  ringBack->color = {1, 1, 1, 0.15f};
  GameObject* ring = Fill(clock, "Ring");
  screen->rebornByCountDownImage = ring->AddComponent<Image>();
  screen->rebornByCountDownImage->sprite = ProceduralSprites::Ring(256, 0.14f);
  screen->rebornByCountDownImage->color = kGold;
  screen->rebornByCountDownImage->type = ImageType::Filled;
  screen->rebornByCountDownImage->fillMethod = FillMethod::Radial360;
  screen->rebornByCountDownImage->fillOrigin = 2;
  screen->rebornByCountDownImage->raycastTarget = false;
  GameObject* dotPivot = Fill(clock, "DotPivot");
  // Turning this pivot, which is centred on the clock, carries the dot round the ring, so the
  // dot's own position can stay fixed.
  screen->rebornByCountDownImageDotTransform = &dotPivot->transform();
  // Hung 13 below the top edge of the 380 high pivot, so the dot circles at 190 - 13 = 177 from
  // the centre, on the band of the ring.
  GameObject* dot = Node(dotPivot, "Dot", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -13}, {48, 48});
  auto* dotImage = dot->AddComponent<Image>();
  dotImage->sprite = ProceduralSprites::Disc(64);
  dotImage->raycastTarget = false;
  GameObject* count = Node(clock, "Count", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {260, 200});
  screen->rebornByCountDownText = Label(count, 150, kWhite, 6.0f);
  // A tap on the clock runs it a second faster.
  auto* skipHit = clock->AddComponent<Button>();
  skipHit->targetGraphic = ringBack;
  screen->rebornBySkipButton = skipHit;

  GameObject* info = Node(box, "Info", {0, 0.5f}, {1, 0.5f}, {0, -150}, {-80, 90});
  screen->rebornByInfo = Label(info, 44, {0.8f, 0.85f, 1.0f, 1.0f}, 0.0f);

  const glm::vec2 at{0, 300};
  const glm::vec2 size{660, 160};
  // The four continue buttons share this place and size, so they are alternatives: only one can
  // usefully be visible at a time.
  screen->rebornByFreeButton =
      TextButton(box, "RebornByFree", Anchor::At(0.5f, 0.0f), at, size, kGreen, "CONTINUE", 60, kPlayButton);
  screen->rebornByAdsButton = TextButton(box, "RebornByAds", Anchor::At(0.5f, 0.0f), at, size, kGreen,
                                         "CONTINUE  (AD)", 60, kPlayButton);
  Text* coinLabel = nullptr;
  screen->rebornByCoinButton = TextButton(box, "RebornByCoin", Anchor::At(0.5f, 0.0f), at, size, kGold,
                                          "CONTINUE", 56, kPlayButton, &coinLabel);
  // TextButton hands its caption back through the last argument. Moving it 90 to the left frees
  // the right end of the button for the price, which covers 440 to 640 of the 660 width.
  coinLabel->rectTransform()->anchoredPosition = {-90, 0};
  GameObject* coinCost =
      Node(screen->rebornByCoinButton->gameObject(), "Cost", {1, 0}, {1, 1}, {-120, 0}, {200, 0});
  screen->rebornByCoinDes = Label(coinCost, 56, kWhite);
  Text* gemLabel = nullptr;
  screen->rebornByDiamondButton = TextButton(box, "RebornByDiamond", Anchor::At(0.5f, 0.0f), at, size,
                                             kPurple, "CONTINUE", 56, kPlayButton, &gemLabel);
  gemLabel->rectTransform()->anchoredPosition = {-90, 0};
  GameObject* gemCost =
      Node(screen->rebornByDiamondButton->gameObject(), "Cost", {1, 0}, {1, 1}, {-120, 0}, {200, 0});
  screen->rebornByDiamondDes = Label(gemCost, 56, kWhite);
  // Centred at 120 and 120 high, it ends at 180; the continue slot starts at 300 - 80 = 220, which
  // leaves a gap of 40 against a mistaken tap.
  screen->noThanksButton = TextButton(box, "NoThanksButton", Anchor::At(0.5f, 0.0f), {0, 120}, {480, 120},
                                      kGrey, "NO, THANKS", 48, kPlayButton);
}

}  // namespace

// The root is switched off before its components are added and on again only when every pointer is
// wired, so whatever runs on activation finds the screen complete. Keep new parts between those
// two calls.
UIGameOver* MakeGameOverScreen(GameObject* canvas) {
  GameObject* root = Fill(canvas, "GameOverScreen");
  root->SetActive(false);
  auto* anim = Animated(root, UIAnimation::NavigationType::Screen, UIAnimation::Type::FadeIn,
                        UIAnimation::Type::FadeOut);
  root->AddComponent<Image>()->color = kDim;
  auto* screen = root->AddComponent<UIGameOver>();
  screen->anim = anim;

  screen->animWin = SubPanel(root, "WinPanel");
  Ribbon(screen->animWin->gameObject(), "VICTORY!", kOrange);
  screen->animLose = SubPanel(root, "LosePanel");
  Ribbon(screen->animLose->gameObject(), "DEFEAT", kRed);

  // The headline says how a stage was lost: it belongs to the lose panel.
  GameObject* headline =
      Node(screen->animLose->gameObject(), "StageName", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 700}, {940, 160});
  screen->stageName = Label(headline, 64, kWhite, 5.0f);

  BuildPayout(root, screen);
  // Next and restart share one slot, since a result offers one or the other; the menu button sits
  // below, its top at 290 and theirs starting at 330.
  screen->nextButton = TextButton(root, "NextButton", Anchor::At(0.5f, 0.0f), {0, 420}, {660, 180}, kGreen,
                                  "NEXT", 72, kPlayButton);
  screen->restartButton = TextButton(root, "RestartButton", Anchor::At(0.5f, 0.0f), {0, 420}, {660, 180},
                                     kOrange, "RESTART", 72, kPlayButton);
  screen->backButton = TextButton(root, "BackButton", Anchor::At(0.5f, 0.0f), {0, 220}, {520, 140}, kGrey,
                                  "MAIN MENU", 56, kPlayButton);
  // None of the three shows by default: the code that presents a result has to switch on the ones
  // that fit it.
  for (Button* b : {screen->nextButton, screen->restartButton, screen->backButton})
    b->gameObject()->SetActive(false);
  BuildContinue(root, screen);
  root->SetActive(true);
  return screen;
}

// The attempt's running score with its combo, under the gift bar.
UIScore* MakeGameOverScore(GameObject* screen) {
  // One line: "SCORE 1234", and the stage's best beside it for the player to beat.
  GameObject* root = Node(screen, "Score", Anchor::At(0.5f, 0.5f), {0, -370}, {900, 90});
  // UIScore sits on the row itself, which stays active, so switching the combo or the best text
  // off does not switch off the component that holds them.
  auto* score = root->AddComponent<UIScore>();
  GameObject* caption = Node(root, "Caption", Anchor{{0, 0}, {0.36f, 1}}, {0, 0}, {0, 0});
  Label(caption, "Text", "SCORE", 48, kWhite, 3.0f)->alignment = TextAnchor::MiddleRight;
  score->scoreText = Label(root, "Value", "0", 56, kGold, 3.0f);
  // Caption and value meet at 0.36 of the 900 wide row, which is 324. The caption is right-aligned
  // up to that line and the value starts 24 past it, so the pair reads as one phrase however many
  // digits there are.
  score->scoreText->rectTransform()->anchorMin = {0.36f, 0.0f};
  score->scoreText->rectTransform()->anchoredPosition = {24, 0};
  score->scoreText->alignment = TextAnchor::MiddleLeft;
  score->comboText = Label(root, "Combo", "1", 48, kOrange, 3.0f);
  score->comboText->rectTransform()->anchorMin = {0.8f, 0.0f};
  score->comboText->gameObject()->SetActive(false);
  GameObject* best = Node(root, "Best", Anchor{{0.66f, 0}, {1, 1}}, {0, 0}, {0, 0});
  score->bestText = Label(best, "Text", "", 40, kPale, 3.0f);
  score->bestText->alignment = TextAnchor::MiddleLeft;
  // Empty and off at first; it is the text's own object that has to be switched on, as its parent
  // node is already active.
  score->bestText->gameObject()->SetActive(false);
  return score;
}

}  // namespace lurk
