/*
 * Switches the in-play controls to match the game state and turns presses into state requests or
 * events. Awake subscribes to both the event bus and the state list, Start wires the clicks, and
 * OnDestroy undoes both subscriptions. OnStateChanged decides which controls are on, with
 * ShowItems doing the same for the item buttons from their table rows. An item press runs through
 * OnItemClick and UseItem, and the row's event is posted only after its video reports success.
 */
#include "game/screens/UIInGame.h"

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIToast.h"

namespace lurk {

namespace {

// Button slots start as null, so a control the scene does not provide is skipped. The whole game
// object is switched, which hides the button as well as stopping its clicks.
void SetOn(Button* b, bool on) {
  if (b != nullptr) b->gameObject()->SetActive(on);
}

}  // namespace

UIAnimStatus UIInGame::Status() const { return anim != nullptr ? anim->Status() : UIAnimStatus::IsHide; }

void UIInGame::Show() {
  if (anim != nullptr) anim->Show(nullptr, nullptr, false);
}

void UIInGame::Hide() {
  if (anim != nullptr) anim->Hide();
}

void UIInGame::Awake() {
  if (anim == nullptr) anim = GetComponent<UIAnimation>();
  RegisterListener(this, EventID::OnEnemyDie, EventCallback(this, &UIInGame::OnEnemyDieHandle));
  RegisterListener(this, EventID::OnEnemyScanDie, EventCallback(this, &UIInGame::OnEnemyScanDieHandle));
  // State changes come through a list of their own, apart from the event bus, which is why
  // OnDestroy has two removals to make.
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &UIInGame::OnStateChanged));
}

void UIInGame::Start() {
  if (pauseButton != nullptr) pauseButton->onClick.AddListener([] { GameStateManager::Pause(); });
  if (backButton != nullptr) backButton->onClick.AddListener([this] { backButtonOnClick(); });
  if (atkButton != nullptr)
    atkButton->onClick.AddListener([this] { PostEvent(this, EventID::OnUIAttackClick); });
  // item.slot is a pointer to member that picks this screen's button for the row. The listener
  // keeps the row by reference, so the rows must outlive the buttons.
  for (const InGameItem& item : InGameItems()) {
    if (Button* b = this->*item.slot) b->onClick.AddListener([this, &item] { OnItemClick(item); });
  }
}

void UIInGame::OnDestroy() {
  // The dispatcher may already be gone when the screen is destroyed; TryInstance then gives null
  // and there is nothing left to unsubscribe from.
  if (EventDispatcher* bus = EventDispatcher::TryInstance()) bus->RemoveAllListenersOf(this);
  // Built from the same object and method as in Awake, so that it matches the entry added there.
  GameStateManager::OnStateChanged.Remove(
      GameStateManager::StateChangedList::Callback(this, &UIInGame::OnStateChanged));
}

void UIInGame::OnEnemyDieHandle(const Payload&) { ++enemiesDieCount; }

// Hides the attack button on the event itself, without waiting for the state change that ends the
// stage.
void UIInGame::OnEnemyScanDieHandle(const Payload&) { SetOn(atkButton, false); }

void UIInGame::OnStateChanged(GameState current, GameState last, const Payload&) {
  switch (current) {
    case GameState::Init: {
      // Init also follows a restart or a reborn, so the count starts again from zero in those
      // cases too.
      enemiesDieCount = 0;
      // A restart or a reborn starts play by itself: no play button then.
      if (playButton != nullptr && last != GameState::RebornContinue && last != GameState::Restart) {
        SetOn(playButton, true);
      }
      for (Button* b : {pauseButton, resumeButton, backButton, atkButton, stepButton}) SetOn(b, false);
      ShowItems(current);
      if (stageName != nullptr) {
        if (auto stage = DataManager::CurrentStage()) stageName->SetText(stage->name);
      }
      if (touchPanel != nullptr) touchPanel->SetActive(true);
      break;
    }
    // Undoes what Pause and Init set, since Play can follow either. The attack button is left as
    // it is: this switch only turns it off.
    case GameState::Play:
      SetOn(playButton, false);
      SetOn(pauseButton, true);
      SetOn(resumeButton, false);
      SetOn(backButton, false);
      SetOn(stepButton, true);
      ShowItems(current);
      if (touchPanel != nullptr) touchPanel->SetActive(false);
      break;
    case GameState::Pause:
      SetOn(pauseButton, false);
      SetOn(resumeButton, true);
      SetOn(backButton, true);
      for (Button* b : {atkButton, stepButton}) SetOn(b, false);
      ShowItems(current);
      if (touchPanel != nullptr) touchPanel->SetActive(true);
      break;
    case GameState::WaitGameOver:
    case GameState::WaitComplete:
      // The stage is ending: nothing more to strike or use.
      for (Button* b : {atkButton, stepButton}) SetOn(b, false);
      ShowItems(current);
      break;
    case GameState::GameOver:
      for (Button* b : {resumeButton, pauseButton, backButton, atkButton, stepButton}) SetOn(b, false);
      ShowItems(current);
      break;
    // Any other state leaves the controls as the last handled state set them.
    default: break;
  }
}

void UIInGame::backButtonOnClick() {
  // The button is on only in Pause; the check drops a press that arrives after the state has moved
  // on. "No" carries no action, so play stays paused, while "Ok" goes to Idle.
  if (GameStateManager::CurrentState() != GameState::Pause) return;
  PopupMessage::Show(
      "BACK!?", "Do you really want back to main!?", "No", nullptr, "Ok",
      [] { GameStateManager::Idle(nullptr, false); }, true);
}

void UIInGame::UseItem(Button* button, const std::string& itemId, std::function<void()> apply) {
  if (GameStateManager::CurrentState() != GameState::Play) return;  // a stage that is ending stays so
  if (!AdsManager::IsConnected()) {
    PopupMessage::Show("Connection Error",
                       "Failed to connect to server. Please check your internet connection and try again!",
                       "Okie", nullptr, "Cancel", nullptr, true);
    return;
  }
  // The button's object name doubles as the ad placement, so renaming the object in the scene
  // changes the placement sent. The item id stands in when there is no button.
  const std::string placement = button != nullptr ? button->gameObject()->name : itemId;
  // The video can answer long after the press, when this screen may have been destroyed. The Ref
  // then gives null and `apply`, which holds a plain `this`, is not run. The failure notice needs
  // no screen and is shown either way.
  Ref<UIInGame> self(this);
  AdsManager::AdCallback answer = [self, apply = std::move(apply)](AdEvent e) {
    if (e != AdEvent::Success) {
      AdsManager::ShowNoticeOnFail(e);
      return;
    }
    if (self.Get() != nullptr) apply();
  };
  AdsManager::ShowVideoReward(answer, placement, itemId);
}

// shownIn holds a set of states as bits and StateMask gives the bit for one. A row with only the
// Play bit is on in Play, and the call made for Pause turns it off again.
void UIInGame::ShowItems(GameState current) {
  for (const InGameItem& item : InGameItems())
    SetOn(this->*item.slot, (item.shownIn & StateMask(current)) != 0);
}

void UIInGame::OnItemClick(const InGameItem& item) {
  // A null `usable` means the item has no precondition. The check stands before UseItem so that a
  // refused item costs the player no video.
  if (item.usable != nullptr && !item.usable(*this)) {
    UIToast::ShowNotice(item.refusal);
    return;
  }
  // Capturing plain `this` relies on UseItem, which checks its Ref before running this action. The
  // row is captured by reference, as in Start.
  UseItem(this->*item.slot, item.analytics, [this, &item] {
    PostEvent(this, item.event);
    if (item.toast != nullptr) UIToast::ShowLoading(item.toast, 3.0f);
    // Once per play period: the button comes back at the next Play.
    if (item.oncePerPlay) SetOn(this->*item.slot, false);
  });
}

// The debug endings fill the stage figures the result screen and statistics read, as a real
// attempt would have left them.
void UIInGame::Ins_BtnGameOver() {
  // The figures are written before the state change, so they are in place when the new state's
  // listeners run.
  Random& random = world().random();
  GameStatisticsManager::Score(random.Range(1000, 10000));
  GameStatisticsManager::Stars(random.Range(1, 3));
  GameStatisticsManager::Combo(random.Range(50, 100));
  GameStatisticsManager::Perfect(99);
  GameStateManager::WaitGameOver(nullptr);
}

void UIInGame::Ins_BtnGameComplete() {
  Random& random = world().random();
  GameStatisticsManager::Score(random.Range(1000, 10000));
  // A debug win has the full three stars, where the debug loss draws its stars at random.
  GameStatisticsManager::Stars(3);
  GameStatisticsManager::Combo(random.Range(50, 100));
  GameStatisticsManager::Perfect(99);
  GameStateManager::WaitComplete(nullptr);
}

// Leaves at once, without the Pause check and the question that backButtonOnClick puts first.
void UIInGame::Ins_BtnBack() { GameStateManager::Idle(nullptr, false); }

void UIInGame::Ins_Toast() { UIToast::ShowNotice("This is toast!!"); }

void UIInGame::Ins_Popup() {
  PopupMessage::Show(
      "This is Popup", "This is popup description", "OK", [] { Log::Info("Popup -> OK"); }, "Cancel",
      [] { Log::Info("Popup -> Cancel"); }, true);
}

}  // namespace lurk
