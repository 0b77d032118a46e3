// The in-game screen: the stage's controls and item buttons over the stage, and the stage strip
// kept out of sight off the stage.
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPath.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/TouchPanelEventScript.h"
#include "game/screens/FirstGameHints.h"
#include "game/screens/InGameItems.h"
#include "game/screens/ItemColumnLayout.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/StageNameBanner.h"
#include "game/screens/UIInGame.h"
#include "game/ui/SeeThroughOverImpostor.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIKit.h"

namespace lurk {

using namespace kit;

namespace {

bool StripShown(GameState state) {
  return state != GameState::None && state != GameState::LoadMain && state != GameState::Idle &&
         state != GameState::InShop && state != GameState::GameOver && state != GameState::Complete;
}

}  // namespace

UIInGame* MakeInGameScreen(GameObject* canvas) {
  GameObject* root = Fill(canvas, "InGameScreen");
  auto* anim = Animated(root, UIAnimation::NavigationType::Screen, UIAnimation::Type::FadeIn,
                        UIAnimation::Type::FadeOut);
  auto* screen = root->AddComponent<UIInGame>();
  screen->anim = anim;

  // Behind every control: a press on it while paused resumes the stage.
  GameObject* touch = Fill(root, "TouchPanel");
  touch->AddComponent<Image>()->color = WithAlpha(kShade, 0.45f);
  touch->AddComponent<TouchPanelEventScript>();
  screen->touchPanel = touch;

  // Under the first game's hint line and over the cheer, so the three never overlap at the start.
  GameObject* nameNode = Node(root, "StageName", {0.5f, 1.0f}, {0.5f, 1.0f}, {-90, -640}, {780, 90});
  nameNode->AddComponent<StageNameBanner>();  // shown once, at the start
  GameObject* nameLabel = Fill(nameNode, "Label");
  screen->stageName = Label(nameLabel, 64, kWhite);
  SeeThroughOverImpostor::Mark(nameLabel);

  screen->pauseButton = RoundButton(root, "PauseButton", {0, 1}, {110, -110}, 150, kGrey, "II", 64);

  // Paused: the label lets taps through to the touch panel, which resumes.
  screen->resumeButton = TextButton(root, "ResumeButton", Anchor::At(0.5f, 0.5f), {0, 140}, {640, 170},
                                    kGreen, "TAP TO RESUME", 60, kPlayButton);
  screen->resumeButton->GetComponent<Image>()->raycastTarget = false;
  screen->backButton = TextButton(root, "BackButton", Anchor::At(0.5f, 0.5f), {0, -90}, {640, 150}, kRed,
                                  "MAIN MENU", 56, kPlayButton);
  screen->playButton = TextButton(root, "PlayButton", Anchor::At(0.5f, 0.5f), {0, 0}, {560, 170}, kGreen,
                                  "GET READY", 60, kPlayButton);
  screen->playButton->GetComponent<Image>()->raycastTarget = false;

  screen->atkButton = RoundButton(root, "AtkButton", {1, 0}, {-190, 330}, 260, kRed, "KILL", 64);
  GameObject* step = Node(root, "StepButton", {0, 0}, {0, 0}, {120, 120}, {10, 10});
  step->AddComponent<Image>()->color = {0, 0, 0, 0};
  screen->stepButton = step->AddComponent<Button>();

  // The items up the right edge, each bought with a video; placed again whenever the screen
  // changes shape.
  const ItemColumn column;
  float y = column.firstY;
  for (const InGameItem& item : InGameItems()) {
    Button* b = RoundButton(root, item.name, {1, 0}, {-column.inset, y}, column.diameter, item.colour,
                            item.label, 40);
    GameObject* badge = Node(b->gameObject(), "Video", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 14}, {110, 46});
    Panel(badge, WithAlpha(kInk, 0.9f), 18);
    LabelIn(badge, "AD", 34, kGold);
    screen->*item.slot = b;
    y += column.step;  // room for the badge under each button
  }
  root->AddComponent<ItemColumnLayout>()->screen = screen;
  // The first game's hints: one line under the stage name, left of the items, over the stage;
  // every touch goes through it.
  GameObject* hintsNode = Fill(root, "Hints");
  auto* hints = hintsNode->AddComponent<FirstGameHints>();
  GameObject* line = Node(hintsNode, "HintLine", {0.5f, 1.0f}, {0.5f, 1.0f}, {-90, -520}, {780, 120});
  hints->group = line->AddComponent<CanvasGroup>();
  hints->group->blocksRaycasts = false;
  Panel(line, {0.04f, 0.05f, 0.1f, 0.78f}, 36)->raycastTarget = false;
  hints->label = LabelIn(line, "", 40, kWhite);
  hints->label->raycastTarget = false;
  SeeThroughOverImpostor::Mark(hintsNode, line->GetComponent<RectTransform>());
  hints->cleanButton = screen->cleanButton;
  hints->lightButton = screen->lightButton;
  hints->mapButton = screen->mapButton;

  // Hidden until a stage is ready.
  for (Button* b : {screen->pauseButton, screen->resumeButton, screen->backButton, screen->atkButton,
                    screen->stepButton}) {
    b->gameObject()->SetActive(false);
  }
  for (const InGameItem& item : InGameItems()) (screen->*item.slot)->gameObject()->SetActive(false);
  return screen;
}

// The stage strip (stage, time, kills, tasks) stays out of sight on the menus, in the shops
// (where the impostor stands without a stage) and under the result screen's headline.
void ShowStageStripInPlay(GameObject* canvas) {
  if (GameObject* strip = UIPath::Find(canvas->scene(), "Canvas/UIInfo")) {
    auto* group = strip->AddComponent<CanvasGroup>();
    group->alpha = StripShown(GameStateManager::CurrentState()) ? 1.0f : 0.0f;
    group->blocksRaycasts = false;
    Ref<CanvasGroup> ref(group);
    GameStateManager::OnStateChanged.Add(GameStateManager::StateChangedList::Callback(
        group, [ref](GameState current, GameState /*last*/, const Payload& /*data*/) {
          if (ref) ref->alpha = StripShown(current) ? 1.0f : 0.0f;
        }));
  }
}

}  // namespace lurk
