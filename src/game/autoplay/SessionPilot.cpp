#include "game/autoplay/SessionPilot.h"

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/autoplay/StageReporter.h"
#include "game/autoplay/UITap.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/PopupReward.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UIMainScreen.h"
#include "game/screens/UIStageBtn.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIManager.h"

namespace lurk {

namespace {

GameObject* ObjectOf(Button* button) { return button != nullptr ? button->gameObject() : nullptr; }

bool Shown(const UIAnimation* panel) { return panel != nullptr && panel->Status() == UIAnimStatus::IsShow; }

const UIAnimation* ShownPopup() {
  for (const Ref<UIAnimation>& popup : UIManager::listPopup) {
    if (popup && popup->Status() == UIAnimStatus::IsShow) return popup.Get();
  }
  return nullptr;
}

bool AnythingAnimating() {
  for (const auto* list : {&UIManager::listScreen.value(), &UIManager::listPopup.value()}) {
    for (const Ref<UIAnimation>& panel : *list) {
      if (panel && panel->IsAnimation()) return true;
    }
  }
  return false;
}

// The main screen fully shown and waiting for the player.
bool MainScreenReady() {
  const UIMainScreen* main = GameUIManager::MainScreen();
  return GameStateManager::CurrentState() == GameState::Idle && main != nullptr &&
         main->Status() == UIAnimStatus::IsShow && ShownPopup() == nullptr && !AnythingAnimating();
}

}  // namespace

bool SessionPilot::Press(Button* button) {
  return tapper_.Tap(world(), ObjectOf(button)).check == UITapCheck::Ready;
}

void SessionPilot::Update() {
  const float dt = world().time().unscaledDeltaTime;
  sinceKey_ += dt;
  tapper_.Update(world());
  if (keyHeld_) {
    TouchInput::Of(world()).ReleaseKey(InputKey::Escape);
    keyHeld_ = false;
  }
  if (reporter != nullptr && reporter->finished()) return;
  if (reporter != nullptr && reporter->sessionDone()) {
    if (!quitting_) {
      quitting_ = true;
      quitTime_ = 0.0f;
    }
    quitTime_ += dt;
    Leave();
    return;
  }
  const GameState state = GameStateManager::CurrentState();
  if (!stageId.empty() && !picked_) {
    if (MainScreenReady()) {
      picked_ = true;
      if (!PickStage() && reporter != nullptr) reporter->RejectStage(stageId);
    }
    return;
  }
  // Offers and prompts in the way close, or a headless stage could not end; in a window a person
  // at a --stage run answers them.
  if ((playMenus || world().headless()) && ClosePopup()) return;
  if (!playMenus) return;
  switch (state) {
    case GameState::Idle:
      if (MainScreenReady()) {
        if (UIMainScreen* main = GameUIManager::MainScreen()) Press(main->playBtn);
      }
      break;
    case GameState::Complete:
    case GameState::GameOver:
      if (UIGameOver* result = UIGameOver::instance;
          result != nullptr && result->Status == UIAnimStatus::IsShow) {
        Press(state == GameState::Complete ? result->nextButton : result->restartButton);
      }
      break;
    default: break;
  }
}

bool SessionPilot::PickStage() {
  std::shared_ptr<StageData> chosen;
  if (DataManager::StagesAsset) {
    for (const auto& s : DataManager::StagesAsset->list) {
      if (s && s->id == stageId) chosen = s;
    }
  }
  if (!chosen) return false;
  // Nothing on screen lists the stages (Play picks one at random): the command line's choice is
  // opened as a stage list's button opens its stage.
  GameObject* go = scene().CreateGameObject("StageButton", &gameObject()->transform());
  UIStageBtn* button = go->AddComponent<UIStageBtn>();
  button->FillData(chosen);
  if (chosen->isUnlocked) {
    button->Ins_OnSelected();
  } else {
    // A locked stage's button only says so; the command line opens it all the same, without
    // unlocking it in the profile.
    Log::Infof("[Stage] {} is locked in this profile; opening it for this run", stageId);
    DataManager::CurrentStage(chosen);
    GameStateManager::LoadGame(false);
  }
  return true;
}

bool SessionPilot::ClosePopup() {
  const UIAnimation* popup = ShownPopup();
  if (popup == nullptr) return false;
  // The map during play is the player's to look at and close.
  if (GameUIManager* flow = GameUIManager::instance;
      flow != nullptr && popup == flow->popupMap && GameStateManager::CurrentState() == GameState::Play) {
    return false;
  }
  // The special offer before a result waits for its own close button (the back key is not
  // heard while a stage is ending); any other popup closes with the back key.
  if (PopupReward* reward = PopupReward::instance; reward != nullptr && popup == reward->anim) {
    Press(reward->closeButton);
    return true;
  }
  if (sinceKey_ >= kKeyRepeat) PressBack();
  return true;
}

void SessionPilot::PressBack() {
  TouchInput::Of(world()).PressKey(InputKey::Escape);
  keyHeld_ = true;
  sinceKey_ = 0.0f;
}

void SessionPilot::Leave() {
  if (quitTime_ > kQuitPatience) {
    Log::Warning("[Stage] the way out through the menus did not close the game; saving and closing");
    DataManager::Save(true);
    world().RequestQuit();
    quitTime_ = -kQuitPatience * 1000.0f;  // once
    return;
  }
  const GameState state = GameStateManager::CurrentState();
  if (state == GameState::Complete || state == GameState::GameOver) {
    // The result screen's buttons come once the payout has counted (a win's next stage is saved
    // by then); prompts on top of it close first.
    UIGameOver* result = UIGameOver::instance;
    if (result == nullptr || result->Status != UIAnimStatus::IsShow) return;
    if (ClosePopup()) return;
    Press(result->backButton);
    return;
  }
  if (state != GameState::Idle) return;
  PopupMessage* question = PopupMessage::instance;
  if (question != nullptr && Shown(question->animation()) && question->title != nullptr &&
      question->title->text() == "QUIT!?") {
    // "QUIT!?": its second button is Quit.
    Press(question->cancelButton);
    return;
  }
  if (MainScreenReady() && sinceKey_ >= kKeyRepeat) PressBack();
}

}  // namespace lurk
