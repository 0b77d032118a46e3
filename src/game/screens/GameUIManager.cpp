/*
 * Takes the game from the splash to the main screen, then answers each change of game state by
 * swapping screens and music and, where a state leads on by itself, asking for the next one.
 * Start-up is one long routine: saved data, backend, shops, a minimum wait, then the main screen
 * or an update prompt. After that the state handlers do the work, and the waits between states run
 * as routines or as delayed calls tied to this object, so that they can be cancelled together. The
 * back key is handled last, by peeling off one layer of the interface per press.
 */
#include "game/screens/GameUIManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/SaveNode.h"
#include "engine/platform/SaveNodeJson.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/BackendHelper.h"
#include "game/analytics/BackendStartup.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/DataManager.h"
#include "game/data/Saturating.h"
#include "game/diagnostics/DebugMode.h"
#include "game/screens/LoadGameContent.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UILoadGame.h"
#include "game/screens/UIMainScreen.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIToast.h"

namespace lurk {

namespace {

// A null panel counts as not shown, and so does one with any other status, such as hidden.
bool IsShown(const UIAnimation* panel) { return panel != nullptr && panel->Status() == UIAnimStatus::IsShow; }

void HidePanel(UIAnimation* panel) {
  if (panel != nullptr) panel->Hide();
}

// The splash is switched on without an animation, so it may never have been "shown".
void HideSplash(UIAnimation* splash) {
  if (splash == nullptr) return;
  if (splash->Status() == UIAnimStatus::IsHide) {
    // Awake switches the splash object on directly, which leaves the status at IsHide, so it is
    // switched off the same way.
    splash->gameObject()->SetActive(false);
  } else {
    splash->Hide();
  }
}

}  // namespace

// The static getters give null while there is no manager, so callers have to check the result.
UIMainScreen* GameUIManager::MainScreen() { return instance != nullptr ? instance->mainScreen : nullptr; }
UIAnimation* GameUIManager::GameOverScreen() {
  return instance != nullptr ? instance->gameOverScreen : nullptr;
}
GameConfig* GameUIManager::gameConfig() { return DataManager::GameConfig(); }
UserData* GameUIManager::userData() { return DataManager::UserData(); }

double GameUIManager::Now() const { return world().time().realtimeSinceStartup; }

// Fractions are cut off: 1.9 seconds count as 1. A wait of 1.0 therefore ends after one second,
// but a wait of 1.5 lasts until the count reaches 2.
int GameUIManager::SecondsSinceStart() const { return static_cast<int>(Now() - startLoadTime); }

void GameUIManager::Awake() {
  GameManagerBase::Awake();
  if (splashScreen != nullptr) splashScreen->gameObject()->SetActive(true);
  // Taken in Awake, so the time before Start also counts towards the minimum splash time.
  startLoadTime = Now();
}

void GameUIManager::Start() {
  GameManagerBase::Start();
  StartRoutine(LoadGameData());
  RegisterListener(this, EventID::OnUIMapClick, EventCallback(this, &GameUIManager::OnUIMapClickHandle));
}

// Undoes Start and cancels the delayed calls aimed at this object, so that a pending end of stage
// does not fire after the manager is gone.
void GameUIManager::OnDestroy() {
  RemoveListener(this, EventID::OnUIMapClick, EventCallback(this, &GameUIManager::OnUIMapClickHandle));
  world().tweens().Kill(static_cast<const void*>(this));
  GameManagerBase::OnDestroy();
}

void GameUIManager::OnUIMapClickHandle(const Payload& /*data*/) {
  if (popupMap != nullptr) popupMap->Show();
}

// ---- Start-up ----

Routine GameUIManager::LoadGameData() {
  UIToast::ShowLoading("Loading...Please wait!!", 3.0f);
  Routine load = DataManager::DoLoad();
  co_await load;
  // Everything below works on the user data, so the routine looks again each frame until it is
  // there.
  while (DataManager::UserData() == nullptr) {
    DebugMode::Log("Load game data...");
    co_await NextFrame{};
  }
  // Remote defaults, the dependency check and the remote fetch, each under its time-out.
  Routine backend = BackendStartup::DoStartBackend();
  co_await backend;

  if (UserData* user = DataManager::UserData()) {
    const int build = UIManager::BundleVersion();
    // versionInstall is written here only while it is 0, so it keeps the build of the first run.
    // With 10 stored and build 12 running, the player is reported as Update and 10 stays.
    if (user->versionInstall == 0) {
      user->VersionInstall(build);
      BackendHelper::SetUser("Type", AnalyticsValue(std::string("New")));
      AnalyticsManager::LogEvent("User_New");
    } else if (user->versionInstall != build) {
      BackendHelper::SetUser("Type", AnalyticsValue(std::string("Update")));
      AnalyticsManager::LogEvent("User_Update");
    }
    // Has to come before mainPath is asked, which reads versionCurrent: with 10 still stored and
    // 11 suggested, a player already running 12 would be told to update.
    if (user->versionCurrent != build) user->VersionCurrent(build);
  }
  if (const GameConfig* config = DataManager::GameConfig()) {
    DebugMode::Log(SaveNodeJson::ToText(SaveNode::FromRecord(*config), -1));
  }

  // The shops fill one button a frame; on the way to the main screen they fill while the start-up
  // waits out its second, so the main screen follows the wait at once.
  const auto mainPath = [] {
    const UserData* user = DataManager::UserData();
    const GameConfig* config = DataManager::GameConfig();
    // Without user data or config there is nothing to compare, so the player goes on to the main
    // screen. Otherwise 12 against a suggested 12 passes, and 12 against 13 leads to the prompt.
    return user == nullptr || config == nullptr || user->versionCurrent >= config->suggestUpdateVersion;
  };
  // Cleared before the routine starts, because FillShops sets it at its end and the wait below
  // depends on it.
  shopsFilled_ = false;
  // The answer is kept, since mainPath is asked again after the wait and may then differ; this
  // value tells whether a fill was already started.
  const bool filling = mainPath();
  if (filling) StartRoutine(FillShops());
  while (waitTimeForLoadAd > static_cast<float>(SecondsSinceStart())) co_await NextFrame{};
  GameStateManager::LoadMain();

  if (mainPath()) {
    if (filling) {
      Until filled{[this] { return shopsFilled_; }};
      co_await filled;
    } else {
      Routine fill = FillShops();
      co_await fill;
    }
    ShowMainScreenThenIdle();
  } else {
    ForeUpdate();
  }
  Log::Infof("loadGameIn: {}s", SecondsSinceStart());
}

Routine GameUIManager::FillShops() {
  if (fillPopupSkin) {
    Routine skins = fillPopupSkin();
    co_await skins;
  }
  if (fillPopupWeapon) {
    Routine weapons = fillPopupWeapon();
    co_await weapons;
  }
  // Set even when neither fill function is installed, so the start-up wait does not hang.
  shopsFilled_ = true;
}

// Idle is requested from the callback given to the main screen's Show; with no main screen it is
// requested at once, so the game still leaves start-up.
void GameUIManager::ShowMainScreenThenIdle() {
  HideSplash(splashScreen);
  if (mainScreen == nullptr) {
    GameStateManager::Idle(nullptr, false);
    return;
  }
  mainScreen->Show(nullptr, [] { GameStateManager::Idle(nullptr, false); });
}

void GameUIManager::ForeUpdate() {
  Ref<GameUIManager> self(this);
  PopupMessage::Show(
      "New version avaiable!",
      "We are trying to improve the game quality by updating it regularly.\nPlease update new version for "
      "the best "
      "experience!",
      "Update",
      [] {
        // Only the Later button leads on to the main screen; this one opens the store address, and
        // does nothing when none is set.
        if (!UIManager::shareUrl.value().empty() && UIManager::instance != nullptr)
          UIManager::instance->OpenUrl(UIManager::shareUrl);
      },
      "Later",
      [self] {
        if (self) self->ShowMainScreenThenIdle();
      },
      true);
}

// ---- Screens per state ----

void GameUIManager::LoadMain(const Payload& /*data*/) {}

// Idle can follow a stage, a shop or a result, so it puts all of them away whichever was up. The
// music is loaded again only when another track, or none, is in place, so coming back from a shop
// does not restart the menu track.
void GameUIManager::IdleGame(const Payload& /*data*/) {
  UILoadGame::Hide();
  // Back from a stage: the menu track again, fading in.
  if (MusicManager::instance != nullptr &&
      (!MusicManager::AudioClip() || MusicManager::AudioClip()->name != "menu"))
    MusicManager::instance->StartRoutine(MusicManager::Load(nullptr, "menu", "", true, false));
  if (mainScreen != nullptr) {
    // The callback may run after the screen is destroyed, so it holds a Ref and tests it before
    // starting the fill.
    Ref<UIMainScreen> main(mainScreen);
    mainScreen->Show(nullptr, [main] {
      if (main) main->StartRoutine(main->FillData());
    });
  }
  HidePanel(inGameScreen);
  HideGameOverScreen();
  if (hidePopupSkin)
    hidePopupSkin();
  else
    HidePanel(popupSkin);
  if (hidePopupWeapon)
    hidePopupWeapon();
  else
    HidePanel(popupWeapon);
  HidePanel(popupMap);
}

void GameUIManager::GoToShop(const Payload& /*data*/) {
  if (mainScreen != nullptr) mainScreen->Hide();
}

// A payload of true asks for a new random stage; false or none keeps the current one, as a restart
// does. When LoadRandomStage has already picked, the flag prevents a second draw, and clearing it
// afterwards limits it to this one load.
void GameUIManager::LoadGame(const Payload& data) {
  if (data.ValueOr(false) && !nextStagePicked_ && DataManager::StagesAsset)
    DataManager::StagesAsset->GetRandom();
  nextStagePicked_ = false;
  LoadGameContent::DoneCallback onDone = [](bool prepared) {
    // A stage that could not be prepared sends the player back to the menu state.
    if (!prepared) GameStateManager::Idle(nullptr, true);
  };
  LoadGameContent::PrepairDataToPlay(DataManager::CurrentStage(), std::move(onDone));
}

void GameUIManager::InitGame(const Payload& /*data*/) {
  for (const Ref<UIAnimation>& popup : UIManager::listPopup) {
    if (popup) popup->Hide();
  }
  // Drops a delayed end left over from the previous attempt, which could otherwise end the new
  // one.
  world().tweens().Kill(static_cast<const void*>(this));
}

// The main screen stays up until the loading bar is full; only then do the screens change places
// and the wait for automatic play begin.
void GameUIManager::ReadyGame(const Payload& /*data*/) {
  Ref<GameUIManager> self(this);
  Callback onLoaded = [self] {
    if (!self) return;
    if (self->mainScreen != nullptr) self->mainScreen->Hide();
    if (self->inGameScreen != nullptr) self->inGameScreen->Show(true);
    self->StartRoutine(self->WaitToAutoPlay());
  };
  StartRoutine(WaitForLoading(std::move(onLoaded)));
}

void GameUIManager::PlayGame(const Payload& /*data*/) {
  MusicManager::UnPause(1.0f);
  HidePanel(popupMap);
}

void GameUIManager::ResumeGame(const Payload& /*data*/) { MusicManager::UnPause(1.0f); }

void GameUIManager::PauseGame(const Payload& /*data*/) { MusicManager::Pause(); }

void GameUIManager::GameOver(const Payload& data) {
  HidePanel(inGameScreen);
  if (showGameOver) showGameOver(GameState::GameOver, data);
}

void GameUIManager::CompleteGame(const Payload& data) {
  HidePanel(inGameScreen);
  if (showGameOver) showGameOver(GameState::Complete, data);
}

void GameUIManager::RestartGame(const Payload& /*data*/) { GameStateManager::LoadGame(false); }

// The next stage is picked before LoadGame is broadcast, so that every listener of LoadGame (the
// stage controller's log line among them) already sees the stage being loaded.
void GameUIManager::NextGame(const Payload& /*data*/) { LoadRandomStage(); }

void GameUIManager::LoadRandomStage() {
  if (DataManager::StagesAsset) {
    DataManager::StagesAsset->GetRandom();
    // Set before LoadGame is requested. Without it the LoadGame handler would draw again and load
    // a stage other than the one the listeners saw.
    if (instance != nullptr) instance->nextStagePicked_ = true;
  }
  GameStateManager::LoadGame(true);
}

// Goes through Init instead of LoadGame, so the attempt continues on the stage already loaded.
// Play follows once the state has come round to Ready.
void GameUIManager::RebornContinueGame(const Payload& /*data*/) {
  HideGameOverScreen();
  GameStateManager::Init(nullptr);
  StartRoutine(WaitToAutoPlay());
}

void GameUIManager::RebornCheckPointGame(const Payload& data) { RebornContinueGame(data); }

void GameUIManager::HideGameOverScreen() {
  if (hideGameOver) {
    hideGameOver();
  } else {
    HidePanel(gameOverScreen);
  }
}

Routine GameUIManager::WaitForLoading(Callback onComplete) {
  while (UILoadGame::currentProcess < 1.0f) {
    // Pushes the bar one step a frame, so it runs to the end even if nothing else moves it.
    UILoadGame::Process(0.0f, 1.0f, UILoadGame::kStep, "");
    co_await NextFrame{};
  }
  UILoadGame::Hide();
  if (onComplete) onComplete();
}

Routine GameUIManager::WaitToAutoPlay() {
  while (GameStateManager::CurrentState() != GameState::Ready) co_await Seconds{0.1f};
  co_await Seconds{0.5f};
  GameStateManager::Play(nullptr);
}

// ---- End of a stage ----

void GameUIManager::DelayEnd(GameState expected, Callback request) {
  // Waits one second, then makes the request only if the game is still in the expected state; if
  // the player has gone to Idle meanwhile, it is dropped. The target lets InitGame and OnDestroy
  // cancel it.
  world()
      .tweens()
      .DelayedCall(1.0f,
                   [expected, request = std::move(request)] {
                     if (GameStateManager::CurrentState() == expected) request();
                   })
      .SetTarget(this);
}

void GameUIManager::WaitingGameOver(const Payload& data) {
  SoundManager::Play("sfx_crowd_oohs_0" + std::to_string(world().random().Range(1, 6)));
  HidePanel(popupMap);
  // The music slows down as it fades: the stage is over.
  MusicManager::Stop(nullptr, true, 1.5f);
  // The call runs a second later, when the caller's reference may no longer be valid, so the
  // lambda carries its own copy.
  Payload payload = data;
  DelayEnd(GameState::WaitGameOver, [payload] { GameStateManager::GameOver(payload); });
}

void GameUIManager::WaitingGameComplete(const Payload& /*data*/) {
  SoundManager::Play("sfx_crowd_applause_0" + std::to_string(world().random().Range(1, 4)));
  MusicManager::Stop(nullptr, true, 1.5f);
  HidePanel(popupMap);
  UserData* user = DataManager::UserData();
  const GameConfig* config = DataManager::GameConfig();
  if (user != nullptr) {
    user->rewardStep = SaturatingAdd(user->rewardStep, 1);
    const int every = config != nullptr ? config->rewardCount : 5;
    // With a count of 5, a stored step of 4 becomes 5, brings up an offer and starts again from 0.
    // Testing for "at least" still works when the configured count drops below the stored step.
    // The step is reset even if no skin is left to offer.
    if (user->rewardStep >= every) {
      user->rewardStep = 0;
      std::vector<std::shared_ptr<SkinData>> locked;
      if (DataManager::SkinsAsset) locked = DataManager::SkinsAsset->GetNotUnlockedList(9000);
      if (!locked.empty() && showSpecialOffer) {
        // A fresh random key per skin, the smallest first.
        Random& random = world().random();
        std::vector<std::pair<float, std::size_t>> keys;
        for (std::size_t i = 0; i < locked.size(); ++i) keys.emplace_back(random.Range(0.0f, 1.0f), i);
        // The smallest key wins, which gives each locked skin the same chance; equal keys fall to
        // the lower index.
        const auto first = std::min_element(keys.begin(), keys.end());
        const std::shared_ptr<SkinData>& skin = locked[first->second];
        SpecialOffer offer;
        offer.title = "Special offer";
        offer.description = "Get it right now!";
        offer.cover = skin->main;
        offer.coverColor = skin->bodyMat;
        offer.coverOutfit = skin->outfitId;
        offer.coverHat = skin->hatId;
        offer.onClaim = [] {};
        Ref<GameUIManager> self(this);
        // The stage is completed only after the offer has closed, so the result screen does not
        // come up under it. The return below keeps the ordinary delayed end from being scheduled
        // as well.
        offer.onHide = [self] {
          if (self) self->DelayEnd(GameState::WaitComplete, [] { GameStateManager::Complete(nullptr); });
        };
        showSpecialOffer(offer);
        return;
      }
    }
  }
  DelayEnd(GameState::WaitComplete, [] { GameStateManager::Complete(nullptr); });
}

// ---- Back key ----

// The result screen counts as shown once its own status says so (after the win or lose panel
// has come in and the payout started), not when its backdrop panel has finished showing.
bool GameUIManager::ResultScreenShown() const {
  if (UIGameOver::instance != nullptr) return UIGameOver::instance->Status == UIAnimStatus::IsShow;
  return IsShown(gameOverScreen);
}

void GameUIManager::LateUpdate() {
  if (TouchInput::Of(world()).BackKeyDown()) HandleBackKey();
}

// Layers are tried from the top down: message, popup, result, stage, main screen. The first that
// applies uses up the press, so the order of the checks is the order in which things close.
void GameUIManager::HandleBackKey() {
  const GameState state = GameStateManager::CurrentState();
  // The end of the stage is already on its way. Changing state now would make DelayEnd drop its
  // request, and the result would not appear.
  if (state == GameState::WaitGameOver || state == GameState::WaitComplete) return;
  // A message popup takes the key itself (it closes when it allows that): one press, one layer,
  // so the shop or reward popup under it stays.
  if (PopupMessage::instance != nullptr) {
    const UIAnimation* message = PopupMessage::instance->animation();
    if (message != nullptr && message->Status() != UIAnimStatus::IsHide) return;
  }
  for (const Ref<UIAnimation>& popup : UIManager::listPopup) {
    if (popup && popup->Status() == UIAnimStatus::IsShow) {
      // A shop closes the way its own back button closes it: back to the main screen, with the
      // equipped item put back. Only hiding its panel would leave the game in the shop state
      // with no screen up.
      if ((popup.Get() == popupSkin || popup.Get() == popupWeapon) && state == GameState::InShop) {
        GameStateManager::Idle(nullptr, false);
      } else {
        popup->Hide();
      }
      return;
    }
  }
  for (const auto* list : {&UIManager::listScreen.value(), &UIManager::listPopup.value()}) {
    for (const Ref<UIAnimation>& panel : *list) {
      // While a panel is still moving the press is swallowed, so a quick second press does not act
      // on a screen that is half open.
      if (panel && panel->IsAnimation()) return;
    }
  }
  if (ResultScreenShown() && (state == GameState::Complete || state == GameState::GameOver)) {
    GameStateManager::Idle(nullptr, false);
  } else if (IsShown(inGameScreen)) {
    // Back toggles between play and pause; in other states, such as Ready, the press does nothing
    // here.
    if (state == GameState::Play) {
      GameStateManager::Pause(nullptr);
    } else if (state == GameState::Pause) {
      GameStateManager::Play(nullptr);
    }
  } else if (mainScreen != nullptr && mainScreen->Status() == UIAnimStatus::IsShow &&
             state == GameState::Idle) {
    Ref<GameUIManager> self(this);
    PopupMessage::Show(
        "QUIT!?", "Do you realy want to quit!?", "Cancel", nullptr, "Quit",
        [self] {
          // Saved before either way of quitting, and outside the test of self, so progress is
          // written even if the manager has gone.
          DataManager::Save(true);
          if (self && self->quitApplication) {
            self->quitApplication();
          } else if (World* w = World::Current()) {
            w->RequestQuit();
          }
        },
        true);
  }
}

}  // namespace lurk
